/*
 * Fills a buffer by calling getrandom until each requested byte is written, or returns the errno
 * text.
 */
#include "text/random_bytes.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "base/outcome.h"

namespace text {

ov::Outcome<std::vector<unsigned char>> random_bytes(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::string("the system's random source failed: ") + std::strerror(errno));
    }
    // One call may deliver fewer bytes than asked for, so the next continues at this offset.
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

}  // namespace text

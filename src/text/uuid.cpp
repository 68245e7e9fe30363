// Version-4 UUIDs from the kernel's cryptographic random source.
#include "text/uuid.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "text/hex.h"
#include "text/random_bytes.h"

namespace text {

std::string new_uuid() {
  // An id from a weak source could collide, so without randomness there is no id to give.
  auto random = random_bytes(16);
  if (!random) {
    std::fprintf(stderr, "no source of random bytes for a new id: %s\n", random.error().c_str());
    std::abort();
  }
  std::vector<unsigned char>& bytes = *random;
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant 10xx

  std::string out = hex_encode(bytes);
  for (std::size_t at : {20, 16, 12, 8}) out.insert(at, 1, '-');  // from the end, so earlier places stay
  return out;
}

}  // namespace text

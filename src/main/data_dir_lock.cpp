#include "main/data_dir_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

namespace app {

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

ov::Outcome<std::unique_ptr<DataDirLock>> lock_data_dir(const std::filesystem::path& data_dir) {
  const std::filesystem::path path = data_dir / kDataDirLockName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return std::unexpected("Could not open the lock file " + path.string() + ": " +
                           std::generic_category().message(errno));
  }
  // flock, not fcntl: its lock belongs to this open file, so a second opening
  // in the same process is refused as well, and closing another descriptor of
  // the file never drops it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      return std::unexpected("Another Ostravellium Pro program is already using the data folder " + data_dir.string() +
                             "; close it first.");
    }
    return std::unexpected("Could not lock " + path.string() + ": " + std::generic_category().message(error));
  }
  return std::make_unique<DataDirLock>(fd);
}

}  // namespace app

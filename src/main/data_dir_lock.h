// One program per data folder: the folder's lock file is held, with an
// advisory lock, for as long as the program runs. The system lets go of it
// when the holder ends in any way, a crash or SIGKILL included, so a stale
// lock never keeps the user out.
#pragma once

#include <filesystem>
#include <memory>

#include "base/outcome.h"

namespace app {

// The name of the lock file inside the data folder.
inline constexpr const char* kDataDirLockName = "ostravellium.lock";

class DataDirLock {
 public:
  explicit DataDirLock(int fd) : fd_(fd) {}
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  int fd_;
};

// Takes the lock of `data_dir` without waiting. The error is the whole
// sentence to show: another program holds the folder, or the lock file could
// not be made.
ov::Outcome<std::unique_ptr<DataDirLock>> lock_data_dir(const std::filesystem::path& data_dir);

}  // namespace app

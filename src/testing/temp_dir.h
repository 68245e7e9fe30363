// Test helpers: a temporary folder removed at the end of the test, and
// reading a file whole.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The bytes of the file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace testing_support

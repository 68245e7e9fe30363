// Test helper: gzip-compressed tar archives made in memory with libarchive's
// writer, holding whatever entries a test needs (hostile ones included: a
// path with "..", an absolute path, links that point out of the archive).
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct TarEntry {
  enum class Kind { File, Folder, Symlink, Hardlink };
  std::string path;
  Kind kind = Kind::File;
  std::string data;  // a file's bytes, or a link's target
  int mode = 0644;
};

// The .tar.gz bytes of the entries, in order.
std::string make_tar_gz(const std::vector<TarEntry>& entries);

}  // namespace testing_support

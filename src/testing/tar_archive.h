// Test helper: gzip-compressed tar archives made in memory with libarchive's
// writer, holding whatever entries a test needs (hostile ones included: a
// path with "..", an absolute path, links that point out of the archive).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct TarEntry {
  enum class Kind { File, Folder, Symlink, Hardlink };
  std::string path;
  Kind kind = Kind::File;
  std::string data;  // a file's bytes, or a link's target
  int mode = 0644;
  // NUL bytes a file holds after `data`, written in pieces, so a huge file
  // costs no memory (and almost nothing once compressed).
  std::uint64_t zeros = 0;
};

// The .tar.gz bytes of the entries, in order.
std::string make_tar_gz(const std::vector<TarEntry>& entries);

// The plain .tar bytes of the entries, for a test that damages them before
// compressing them with `gzip`.
std::string make_tar(const std::vector<TarEntry>& entries);
std::string gzip(std::string_view bytes);

}  // namespace testing_support

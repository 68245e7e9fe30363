// The embedded files as the loopback shell answers them: each decompressed on
// its first request and then kept, its bytes shared by every answer that
// sends it. Connections that ask for the largest file and never read their
// answers hold one copy between them, not one each. Everything kept is the
// table's own files, so what the cache holds is bounded by the table,
// whatever paths are asked for.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "shell/embedded/embedded_files.h"

namespace shell {

struct CachedFile {
  std::shared_ptr<const std::string> bytes;
  std::string content_type;
};

// Used from one thread (the I/O thread that answers file requests).
class FileCache {
 public:
  explicit FileCache(std::span<const EmbeddedFile> table) : table_(table) {}

  // The file for a request path as it arrived (the lookup of
  // `find_embedded`); none when the table has none or it does not decompress.
  std::optional<CachedFile> find(std::string_view request_path);

 private:
  std::span<const EmbeddedFile> table_;
  std::unordered_map<const EmbeddedFile*, CachedFile> files_;
};

}  // namespace shell

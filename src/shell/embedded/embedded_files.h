// The front-end's files, compiled into the program at build time from the
// front-end's build output, each stored Brotli-compressed; and the lookup by
// which both shells serve them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

struct EmbeddedFile {
  std::string_view path;  // from the root, with a leading "/": "/index.html"
  const unsigned char* compressed;
  std::size_t compressed_size;
  std::size_t size;  // the served size
};

// The table generated at build time, sorted by path (byte order).
std::span<const EmbeddedFile> embedded_files();

struct ServedFile {
  std::string path;  // the table key that answered
  std::string bytes;
  std::string content_type;
};

// The entry of `table` for a request path as it arrived (still percent-encoded,
// without the query): one trailing "/" dropped, percent-decoded, an empty path
// meaning "index.html", one leading "/" dropped; then the path itself, the
// path + ".html", the path + "/index.html" and finally "index.html". Null only
// when the table has no "index.html" either.
const EmbeddedFile* find_embedded(std::span<const EmbeddedFile> table, std::string_view request_path);

// An entry decompressed, with its content type; none when its blob does not
// decompress.
std::optional<ServedFile> served_file(const EmbeddedFile& file);

// `served_file` of the `find_embedded` entry; none when there is none.
std::optional<ServedFile> serve_embedded(std::span<const EmbeddedFile> table, std::string_view request_path);

// Percent-decoding; a "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace shell

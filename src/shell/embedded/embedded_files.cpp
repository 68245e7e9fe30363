/*
 * Turns a request path into an entry of a sorted table, and that entry into plain bytes with a
 * content type. serve_embedded joins the two halves: find_embedded normalises the path and looks
 * up its candidates in order, then served_file unpacks the entry found. Nothing is kept between
 * calls.
 */
#include "shell/embedded/embedded_files.h"

#include <brotli/decode.h>

#include <algorithm>

#include "shell/embedded/content_type.h"
#include "text/hex.h"

namespace shell {
namespace {

const EmbeddedFile* find(std::span<const EmbeddedFile> table, std::string_view key) {
  // Needs the table in byte order of path, or an existing key can be missed. The search yields the
  // first entry not below the key, hence the equality check.
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const EmbeddedFile& f, std::string_view k) { return f.path < k; });
  if (it == table.end() || it->path != key) return nullptr;
  return &*it;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so the "%" of "100%" or "%4" is copied as it is. "%2F"
    // gives 2 * 16 + 15 = 47, a "/".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = text::hex_digit_value(text[i + 1]);
      const int low = text::hex_digit_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

const EmbeddedFile* find_embedded(std::span<const EmbeddedFile> table, std::string_view request_path) {
  // Done before decoding, so a final "%2F" is not dropped.
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string path = percent_decode(request_path);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  const EmbeddedFile* file = nullptr;
  for (const std::string& candidate :
       {"/" + path, "/" + path + ".html", "/" + path + "/index.html", std::string("/index.html")}) {
    if ((file = find(table, candidate))) break;
  }
  return file;
}

std::optional<ServedFile> served_file(const EmbeddedFile& file) {
  ServedFile served;
  served.path = file.path;
  served.bytes.resize(file.size);
  // Goes in as the room in the buffer and comes out as the bytes written; a shorter result is
  // refused too.
  std::size_t decoded_size = file.size;
  if (BrotliDecoderDecompress(file.compressed_size, file.compressed, &decoded_size,
                              reinterpret_cast<std::uint8_t*>(served.bytes.data())) != BROTLI_DECODER_RESULT_SUCCESS ||
      decoded_size != file.size) {
    return std::nullopt;
  }
  served.content_type = content_type_for(served.path, served.bytes);
  return served;
}

std::optional<ServedFile> serve_embedded(std::span<const EmbeddedFile> table, std::string_view request_path) {
  const EmbeddedFile* file = find_embedded(table, request_path);
  if (!file) return std::nullopt;
  return served_file(*file);
}

}  // namespace shell

/*
 * Chooses a content type for a file from its bytes and its path. Leading bytes that match a known
 * binary format decide; text, unrecognized data and SVG files go by the extension instead.
 */
#include "shell/embedded/content_type.h"

#include <array>
#include <utility>

namespace shell {
namespace {

struct Signature {
  std::size_t offset;
  // Written as sv literals, which keep their full length; a plain C string would end at the first
  // zero byte.
  std::string_view magic;
  std::string_view type;
};

using namespace std::string_view_literals;

// Binary formats by their leading bytes.
constexpr std::array kSignatures = {
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"},
    Signature{0, "\xff\xd8\xff"sv, "image/jpeg"},
    Signature{0, "GIF87a"sv, "image/gif"},
    Signature{0, "GIF89a"sv, "image/gif"},
    Signature{8, "WEBP"sv, "image/webp"},
    Signature{0, "BM"sv, "image/bmp"},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
    Signature{0, "%PDF-"sv, "application/pdf"},
    Signature{0, "wOFF"sv, "font/woff"},
    Signature{0, "wOF2"sv, "font/woff2"},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "font/ttf"},
    Signature{0, "OTTO"sv, "font/otf"},
    Signature{0,
              "\x00"
              "asm"sv,
              "application/wasm"},
    Signature{0, "ID3"sv, "audio/mpeg"},
    Signature{0, "OggS"sv, "audio/ogg"},
    Signature{0, "fLaC"sv, "audio/x-flac"},
    Signature{4, "ftyp"sv, "video/mp4"},
    Signature{0, "\x1a\x45\xdf\xa3"sv, "video/webm"},
    Signature{0, "PK\x03\x04"sv, "application/zip"},
    Signature{0, "\x1f\x8b"sv, "application/gzip"},
};

// The size must match the list: missing entries would be empty pairs, and a path ending in a dot
// would match their empty extension.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kExtensions = {{
    {"bin", "application/octet-stream"},
    {"css", "text/css"},
    {"csv", "text/csv"},
    {"gif", "image/gif"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mjs", "text/javascript"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"png", "image/png"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
    {"wasm", "application/wasm"},
    {"webp", "image/webp"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
}};

}  // namespace

std::string_view sniff_content_type(std::string_view bytes) {
  for (const Signature& s : kSignatures) {
    // The length is checked first because substr throws when the offset lies past the end. "ftyp"
    // at offset 4 needs at least 8 bytes.
    if (bytes.size() >= s.offset + s.magic.size() && bytes.substr(s.offset, s.magic.size()) == s.magic) {
      // A WebP file is a RIFF container, so "WEBP" at offset 8 counts only if the file also starts
      // with "RIFF".
      if (s.type == "image/webp" && !bytes.starts_with("RIFF")) continue;
      return s.type;
    }
  }
  if (bytes.empty()) return {};
  // A control byte other than tab, line feed, carriage return or form feed within the first 512
  // marks the data as binary. The unsigned type keeps UTF-8 bytes from 0x80 up from looking
  // negative and failing the test.
  for (unsigned char c : bytes.substr(0, 512)) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return {};
  }
  return "text/plain";
}

std::string_view content_type_of_extension(std::string_view path) {
  // Only what follows the last dot counts, so "app.min.js" gives "js". The comparison is
  // case-sensitive.
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string_view extension = path.substr(dot + 1);
  for (const auto& [ext, type] : kExtensions) {
    if (ext == extension) return type;
  }
  // An unlisted extension gives HTML, while a path without a dot gives plain bytes above.
  return "text/html";
}

std::string content_type_for(std::string_view path, std::string_view bytes) {
  const std::string_view sniffed = sniff_content_type(bytes);
  const bool svg = path.ends_with(".svg");
  // Sniffed text cannot tell CSS from JSON, so the extension decides there. A PNG named "a.txt"
  // still gets image/png.
  if (svg || sniffed.empty() || sniffed == "text/plain") return std::string(content_type_of_extension(path));
  return std::string(sniffed);
}

}  // namespace shell

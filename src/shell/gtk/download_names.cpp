/*
 * Turns a suggested name into one plain file name, then claims an empty file for it on disk. The
 * sanitiser replaces characters, trims, and shortens the stem so that a short extension survives.
 * The reserver does no cleaning of its own: it tries the name it is given, then numbered variants,
 * and lets the file system decide which is free.
 */
#include "shell/gtk/download_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/outcome.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace shell {
namespace {

constexpr std::size_t kMaxNameBytes = 200;
constexpr std::size_t kMaxExtensionBytes = 16;
constexpr int kMaxNumberedTries = 9999;

bool unsafe_in_name(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}

// Repeats until nothing changes, because removing dots can bare a space and the reverse: " . a"
// becomes ". a", then " a", then "a".
std::string_view trim_dots_and_space(std::string_view s) {
  for (;;) {
    const std::string_view before = s;
    s = text::trim(s);
    while (!s.empty() && s.front() == '.') s.remove_prefix(1);
    while (!s.empty() && s.back() == '.') s.remove_suffix(1);
    if (s == before) return s;
  }
}

// Where the extension begins (the last "."), or npos when it is missing or too long.
std::size_t extension_start(std::string_view name) {
  const auto dot = name.rfind('.');
  // The dot counts towards the 16 bytes, so at most 15 follow it; a leading dot starts no
  // extension.
  if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtensionBytes) {
    return std::string_view::npos;
  }
  return dot;
}

// The longest prefix of `s` of at most `limit` bytes that ends between characters.
std::string_view cut_bytes(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return s;
  std::size_t end = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t next = i;
    text::next_scalar(s, next);
    // With a limit of 197, three-byte characters stop at 195, since a 66th would reach 198.
    if (next > limit) break;
    end = i = next;
  }
  return s.substr(0, end);
}

std::string numbered(std::string_view name, int n) {
  const auto dot = extension_start(name);
  const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  return std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension);
}

}  // namespace

std::string sanitise_download_name(std::string_view suggested) {
  const auto last_separator = suggested.find_last_of("/\\");
  if (last_separator != std::string_view::npos) suggested.remove_prefix(last_separator + 1);
  std::string cleaned;
  for (std::size_t i = 0; i < suggested.size();) {
    const char32_t c = text::next_scalar(suggested, i);  // U+FFFD for invalid bytes
    if (unsafe_in_name(c)) {
      cleaned.push_back('_');
    } else {
      text::append_utf8(cleaned, c);
    }
  }
  std::string name(trim_dots_and_space(cleaned));
  if (name.size() > kMaxNameBytes) {
    const auto dot = extension_start(name);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    const std::string_view stem =
        dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(0, dot);
    // An extension has at most 16 bytes, so at least 184 remain for the stem. The stem is trimmed
    // again because the cut can leave a space or dot at its end.
    name = std::string(trim_dots_and_space(cut_bytes(stem, kMaxNameBytes - extension.size()))) + extension;
  }
  if (trim_dots_and_space(name).empty()) return "download";
  return name;
}

ov::Outcome<std::filesystem::path> reserve_download_file(const std::filesystem::path& folder, const std::string& name) {
  for (int n = 0; n <= kMaxNumberedTries; ++n) {
    const std::filesystem::path candidate = folder / (n == 0 ? name : numbered(name, n));
    // O_EXCL makes the check and the creation one step, and fails with EEXIST on a symbolic link
    // too, even a dangling one.
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      close(fd);
      return candidate;
    }
    // Only a taken name is worth another number; a missing folder would fail alike for each.
    if (errno != EEXIST) return std::unexpected(std::system_category().message(errno));
  }
  return std::unexpected(std::system_category().message(EEXIST));
}

}  // namespace shell

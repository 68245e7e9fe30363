#include "database/match_snippet.h"

#include <cstdint>
#include <vector>

#include "text/lower_case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace db {
namespace {

constexpr std::size_t kWindowChars = 140;
constexpr std::size_t kCharsBeforeNeedle = 46;
constexpr std::string_view kEllipsis = "\u2026";

// Each character's own lower-case mapping, laid end to end in one text, with
// the offset where each begins (and one past the last). An ASCII character
// maps to itself with A to Z folded, as its full mapping does, without a call
// into the case tables: backlinks and mentions lower-case a block per row.
struct LoweredCharacters {
  std::string text;
  std::vector<std::uint32_t> starts;

  std::size_t size() const { return starts.size() - 1; }
  std::string_view at(std::size_t i) const {
    return std::string_view(text).substr(starts[i], starts[i + 1] - starts[i]);
  }
};

LoweredCharacters lowered_characters(std::string_view s) {
  LoweredCharacters out;
  out.text.reserve(s.size());
  out.starts.reserve(s.size() + 1);
  for (std::size_t i = 0; i < s.size();) {
    out.starts.push_back(static_cast<std::uint32_t>(out.text.size()));
    const unsigned char byte = static_cast<unsigned char>(s[i]);
    if (byte < 0x80) {
      out.text.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : static_cast<char>(byte));
      ++i;
      continue;
    }
    const std::size_t at = i;
    text::next_scalar(s, i);
    out.text.append(text::lower_case(s.substr(at, i - at)));
  }
  out.starts.push_back(static_cast<std::uint32_t>(out.text.size()));
  return out;
}

}  // namespace

std::optional<std::size_t> find_ignoring_case(std::string_view text, std::string_view needle, std::size_t from) {
  const LoweredCharacters n = lowered_characters(needle);
  const LoweredCharacters t = lowered_characters(text);
  if (n.size() == 0 || n.size() > t.size()) return std::nullopt;
  for (std::size_t i = from; i + n.size() <= t.size(); ++i) {
    std::size_t k = 0;
    while (k < n.size() && t.at(i + k) == n.at(k)) ++k;
    if (k == n.size()) return i;
  }
  return std::nullopt;
}

std::string make_match_snippet(std::string_view text, std::string_view needle) {
  const std::string collapsed = text::collapse_white_space(text);
  if (collapsed.empty()) return "";
  const std::size_t length = text::count_scalars(collapsed);
  if (length <= kWindowChars) return collapsed;

  const std::optional<std::size_t> at = find_ignoring_case(collapsed, needle);
  std::size_t start = at && *at >= kCharsBeforeNeedle ? *at - kCharsBeforeNeedle : 0;
  start = std::min(start, length - kWindowChars);
  const std::size_t end = start + kWindowChars;
  const std::size_t start_byte = text::scalar_offset(collapsed, start);
  const std::size_t end_byte = text::scalar_offset(collapsed, end);

  std::string snippet;
  if (start > 0) snippet += kEllipsis;
  snippet.append(collapsed, start_byte, end_byte - start_byte);
  if (end < length) snippet += kEllipsis;
  return std::string(text::trim(snippet));
}

}  // namespace db

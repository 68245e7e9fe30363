#include "database/match_snippet.h"

#include <vector>

#include "text/lower_case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace db {
namespace {

constexpr std::size_t kWindowChars = 140;
constexpr std::size_t kCharsBeforeNeedle = 46;
constexpr std::string_view kEllipsis = "\u2026";

// Each character's own lower-case mapping, one entry per character.
std::vector<std::string> lowered_characters(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t at = i;
    text::next_scalar(s, i);
    out.push_back(text::lower_case(s.substr(at, i - at)));
  }
  return out;
}

}  // namespace

std::optional<std::size_t> find_ignoring_case(std::string_view text, std::string_view needle, std::size_t from) {
  const std::vector<std::string> n = lowered_characters(needle);
  const std::vector<std::string> t = lowered_characters(text);
  if (n.empty() || n.size() > t.size()) return std::nullopt;
  for (std::size_t i = from; i + n.size() <= t.size(); ++i) {
    std::size_t k = 0;
    while (k < n.size() && t[i + k] == n[k]) ++k;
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

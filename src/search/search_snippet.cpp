#include "search/search_snippet.h"

#include <algorithm>

#include "search/text_find.h"
#include "text/lower_case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace search {
namespace {

constexpr std::size_t kCharsBeforeHit = 60;
constexpr std::string_view kEllipsis = "\u2026";

// Maps a character position of the lower-cased text back to the collapsed
// text. Lower-casing keeps the number of characters except for a few letters
// (the capital I with a dot above becomes two); there, each character's own
// mapping gives its share. Context (the final sigma) never changes a length.
std::size_t position_in_original(std::string_view collapsed, std::size_t lowered_chars, std::size_t lowered_pos) {
  const std::size_t original_chars = text::count_scalars(collapsed);
  if (original_chars == lowered_chars) return lowered_pos;
  std::size_t seen = 0;
  std::size_t index = 0;
  for (std::size_t i = 0; i < collapsed.size(); ++index) {
    const std::size_t at = i;
    text::next_scalar(collapsed, i);
    seen += text::count_scalars(text::lower_case(collapsed.substr(at, i - at)));
    if (seen > lowered_pos) return index;
  }
  return index;
}

// A text all ASCII, collapsed and lower-cased in one pass: its white space is
// the six ASCII characters of the property, lower-casing folds A to Z alone,
// and a character is a byte, so positions need no mapping.
std::string make_ascii_snippet(std::string_view text, const std::vector<std::string>& words, std::size_t max_chars) {
  std::string collapsed, lowered;
  collapsed.reserve(text.size());
  lowered.reserve(text.size());
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      blank = !collapsed.empty();
      continue;
    }
    if (blank) {
      collapsed.push_back(' ');
      lowered.push_back(' ');
      blank = false;
    }
    collapsed.push_back(c);
    lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  if (collapsed.empty()) return "";
  std::size_t hit = std::string::npos;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    const std::size_t at = find_text(lowered, word);
    if (at < hit) hit = at;  // on equal positions the earlier word stays
  }
  if (hit == std::string::npos) hit = 0;
  const std::size_t length = collapsed.size();
  const std::size_t start = hit >= kCharsBeforeHit ? hit - kCharsBeforeHit : 0;
  const std::size_t end = std::min(start + max_chars, length);
  std::string snippet;
  if (start > 0) snippet += kEllipsis;
  snippet += text::trim(std::string_view(collapsed).substr(start, end - start));
  if (end < length) snippet += kEllipsis;
  return snippet;
}

bool all_ascii(std::string_view text) {
  unsigned char high = 0;
  for (const char c : text) high |= static_cast<unsigned char>(c);
  return high < 0x80;
}

}  // namespace

std::string make_search_snippet(std::string_view text, const std::vector<std::string>& words, std::size_t max_chars) {
  if (all_ascii(text)) return make_ascii_snippet(text, words, max_chars);
  const std::string collapsed = text::collapse_white_space(text);
  if (collapsed.empty()) return "";
  const std::string lowered = text::lower_case(collapsed);

  std::size_t hit_byte = std::string::npos;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    const std::size_t at = find_text(lowered, word);
    if (at < hit_byte) hit_byte = at;  // on equal positions the earlier word stays
  }
  std::size_t hit = 0;
  if (hit_byte != std::string::npos) {
    const std::size_t lowered_pos = text::count_scalars(std::string_view(lowered).substr(0, hit_byte));
    hit = position_in_original(collapsed, text::count_scalars(lowered), lowered_pos);
  }

  const std::size_t length = text::count_scalars(collapsed);
  const std::size_t start = hit >= kCharsBeforeHit ? hit - kCharsBeforeHit : 0;
  const std::size_t end = std::min(start + max_chars, length);
  const std::size_t start_byte = text::scalar_offset(collapsed, start);
  const std::size_t end_byte = text::scalar_offset(collapsed, end);

  std::string snippet;
  if (start > 0) snippet += kEllipsis;
  snippet += text::trim(std::string_view(collapsed).substr(start_byte, end_byte - start_byte));
  if (end < length) snippet += kEllipsis;
  return snippet;
}

}  // namespace search

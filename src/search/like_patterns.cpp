#include "search/like_patterns.h"

#include <algorithm>
#include <vector>

#include "base/format.h"
#include "text/case.h"
#include "text/utf8.h"

namespace search {
namespace {

// More words than this and the statement grows towards the store's limits on
// expressions.
constexpr std::size_t kMaxStatementWords = 100;

}  // namespace

std::string escape_like(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '%' || c == '_') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> like_patterns_for_terms(const std::vector<std::string>& words) {
  std::vector<std::string> patterns;
  patterns.reserve(words.size());
  for (const std::string& word : words) patterns.push_back("%" + escape_like(word) + "%");
  return patterns;
}

namespace {

// The characters of a text as the store's LIKE reads them: up to a NUL; a
// byte from 0xC0 up begins a character that takes every continuation byte
// after it, and one that decodes below 0x80, to a surrogate or to U+FFFE or
// U+FFFF is U+FFFD; any other byte is a character of its own value. ASCII
// letters are folded to lower case, as the comparison ignores their case.
class LikeCharacters {
 public:
  explicit LikeCharacters(std::string_view text) : text_(text) {}
  bool next(char32_t& c) {
    if (at_ >= text_.size() || text_[at_] == '\0') return false;
    char32_t value = static_cast<unsigned char>(text_[at_++]);
    if (value >= 0xC0) {
      value = lead_value(value);
      while (at_ < text_.size() && (static_cast<unsigned char>(text_[at_]) & 0xC0) == 0x80) {
        value = (value << 6) + (0x3F & static_cast<unsigned char>(text_[at_++]));
      }
      if (value < 0x80 || (value & 0xFFFFF800) == 0xD800 || (value & 0xFFFFFFFE) == 0xFFFE) value = 0xFFFD;
    }
    c = value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
    return true;
  }

 private:
  // The bits a lead byte gives its character.
  static char32_t lead_value(char32_t byte) {
    if (byte < 0xE0) return byte & 0x1F;
    if (byte < 0xF0) return byte & 0x0F;
    if (byte < 0xF8) return byte & 0x07;
    if (byte < 0xFC) return byte & 0x03;
    return byte == 0xFD ? 1 : 0;
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

bool like_holds(std::string_view text, std::string_view word) {
  std::vector<char32_t> pattern;
  LikeCharacters word_chars(word);
  for (char32_t c = 0; word_chars.next(c);) pattern.push_back(c);
  if (pattern.empty()) return true;
  // A match of the pattern over the text's characters, each read once, with
  // the table of the pattern's partial matches.
  std::vector<std::size_t> partial(pattern.size(), 0);
  for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = partial[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    partial[i] = k;
  }
  LikeCharacters text_chars(text);
  std::size_t matched = 0;
  for (char32_t c = 0; text_chars.next(c);) {
    while (matched > 0 && pattern[matched] != c) matched = partial[matched - 1];
    if (pattern[matched] == c && ++matched == pattern.size()) return true;
  }
  return false;
}

BlocksHoldingWords::BlocksHoldingWords(std::string_view notes, const std::vector<std::string>& words,
                                       std::size_t first_pattern) {
  statement_ = ov::format("SELECT document_id, content FROM blocks WHERE {} AND (", notes);
  bool any_cut = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) statement_ += " OR ";
    // The pattern as an expression rather than a bare parameter: the same
    // text, but the engine then does not plan the statement by its value, and
    // so does not compile it again each time its parameters are bound (the
    // index's search binds it once a note).
    statement_ += ov::format("content LIKE (?{} || '') ESCAPE '\\'", first_pattern + i);
    const std::string_view looked_for = text::take_scalars(words[i], kMostLikePatternChars);
    any_cut = any_cut || looked_for.size() < words[i].size();
    patterns_.push_back("%" + escape_like(looked_for) + "%");
  }
  statement_ += ")";
  if (any_cut) cut_ = words;
}

bool BlocksHoldingWords::picks(std::string_view content) const {
  if (cut_.empty()) return true;
  return std::ranges::any_of(cut_, [&](const std::string& word) { return like_holds(content, word); });
}

bool like_statement_takes_words(const std::vector<std::string>& words) {
  if (words.size() > kMaxStatementWords) return false;
  for (const std::string& word : words) {
    if (word.find('\0') != std::string::npos) return false;
    if (text::to_lower(word) != word) return false;
  }
  return true;
}

}  // namespace search

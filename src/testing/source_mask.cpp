/*
 * Copies source text and overwrites comments and literal contents with spaces, so that brackets
 * can be matched by plain counting. mask_source walks the source once and jumps past each comment
 * or literal as a whole, which is why a "//" inside a string does not start a comment. It decides
 * from the source and writes only to the mask, so earlier blanking never affects later decisions.
 */
#include "testing/source_mask.h"

namespace testing_support {
namespace {

bool is_word_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Blanks `mask[from, to)` but its line feeds.
void blank(std::string& mask, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < mask.size(); ++i) {
    if (mask[i] != '\n') mask[i] = ' ';
  }
}

// The offset just past a quoted literal whose opening quote is at `open`.
std::size_t end_of_quoted(std::string_view source, std::size_t open) {
  const char quote = source[open];
  // A backslash skips the character after it, so an escaped quote does not end the literal. A
  // trailing backslash can carry the index past the end, which the return value clamps to the
  // size.
  std::size_t i = open + 1;
  while (i < source.size() && source[i] != quote) i += source[i] == '\\' ? 2 : 1;
  return i < source.size() ? i + 1 : source.size();
}

// For a C++ raw string R"delim( ... )delim" whose quote is at `quote`: the
// offset just past it.
std::size_t end_of_raw(std::string_view source, std::size_t quote) {
  const std::size_t paren = source.find('(', quote);
  if (paren == std::string_view::npos) return source.size();
  // The delimiter is part of the end mark: in R"x(a)b)x" the search is for )x" and passes over the
  // first parenthesis.
  const std::string closing = ")" + std::string(source.substr(quote + 1, paren - quote - 1)) + "\"";
  const std::size_t end = source.find(closing, paren);
  return end == std::string_view::npos ? source.size() : end + closing.size();
}

}  // namespace

std::string mask_source(std::string_view source, SourceLanguage language) {
  std::string mask(source);
  std::size_t i = 0;
  while (i < source.size()) {
    const char c = source[i];
    const char next = i + 1 < source.size() ? source[i + 1] : '\0';
    if (c == '/' && next == '/') {
      // Without a further line feed find gives npos, the largest value, so the minimum is the end
      // of the source.
      const std::size_t end = std::min(source.find('\n', i), source.size());
      blank(mask, i, end);
      i = end;
    } else if (c == '/' && next == '*') {
      const std::size_t close = source.find("*/", i + 2);
      const std::size_t end = close == std::string_view::npos ? source.size() : close + 2;
      blank(mask, i, end);
      i = end;
    } else if (language == SourceLanguage::Cpp && c == '"' && i > 0 && source[i - 1] == 'R' &&
               (i < 2 || !is_word_byte(source[i - 2]))) {
      const std::size_t end = end_of_raw(source, i);
      blank(mask, i + 1, end - 1);
      i = end;
    } else if (language == SourceLanguage::Cpp && c == '\'' && i > 0 && is_word_byte(source[i - 1])) {
      // In 1'000 the quote follows a word byte and so opens no literal.
      ++i;  // a digit separator
    } else if (c == '"' || c == '\'' || (language == SourceLanguage::TypeScript && c == '`')) {
      const std::size_t end = end_of_quoted(source, i);
      blank(mask, i + 1, end - 1);
      i = end;
    } else {
      ++i;
    }
  }
  return mask;
}

std::optional<std::size_t> closing_bracket(std::string_view mask, std::size_t open) {
  const char opener = mask[open];
  const char closer = opener == '{' ? '}' : opener == '(' ? ')' : opener == '[' ? ']' : '>';
  // Counts one kind of bracket only. For "{a{b}c}" from 0 the depth goes 1, 2, 1, 0 and the result
  // is 6. The offset passed in must lie inside the mask.
  int depth = 0;
  for (std::size_t i = open; i < mask.size(); ++i) {
    if (mask[i] == opener) ++depth;
    if (mask[i] == closer && --depth == 0) return i;
  }
  return std::nullopt;
}

}  // namespace testing_support

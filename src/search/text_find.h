// Finding a search word in a text, in time linear in the two lengths
// whatever either holds (a long word against a long run of one character),
// as the scoring, the tests and the snippets find words.
#pragma once

#include <cstddef>
#include <string_view>

namespace search {

// The byte offset of the first occurrence of `word` in `text` at or after
// `from`; npos when there is none. An empty word occurs at `from` (within
// the text).
std::size_t find_text(std::string_view text, std::string_view word, std::size_t from = 0);

inline bool holds_text(std::string_view text, std::string_view word) {
  return find_text(text, word) != std::string_view::npos;
}

}  // namespace search

// The excerpt of a search hit: the note's text on one line, cut to a window
// that shows some text before the first place where a search word occurs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// The search passes 180 for `max_chars`.
inline constexpr std::size_t SEARCH_SNIPPET_CHARS = 180;

// White space collapsed; a window of at most `max_chars` characters starting
// up to 60 characters before the earliest first occurrence of a word (words
// lower-cased, looked up in the lower-cased text); "…" marks each cut side.
std::string make_search_snippet(std::string_view text, const std::vector<std::string>& words, std::size_t max_chars);

}  // namespace search

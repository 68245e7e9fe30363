// Context of a link or a mention: a block's text on one line, cut to a window
// of 140 characters around the first place where a needle occurs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace db {

// The first character position at which `needle` occurs in `text` when each
// character of both is compared by its full lower-case mapping (mappings of
// different lengths never match). None for an empty needle or one longer
// than the text. Positions count Unicode scalar values; the search starts at
// character `from`.
std::optional<std::size_t> find_ignoring_case(std::string_view text, std::string_view needle, std::size_t from = 0);

// White space collapsed; a text of at most 140 characters whole, a longer one
// as a window of 140 characters starting 46 before the needle (from the start
// without a match, never past the end), "…" on each cut side.
std::string make_match_snippet(std::string_view text, std::string_view needle);

}  // namespace db

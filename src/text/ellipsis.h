// Cutting a text to a number of characters (Unicode scalar values), marked
// with "…" where something was cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// At most n characters: a longer text becomes its first n − 1 characters and
// "…", n characters in all.
std::string truncate_chars(std::string_view s, std::size_t n);

// A longer text than n characters becomes its first n characters and "…",
// n + 1 characters in all.
std::string clip_with_ellipsis(std::string_view s, std::size_t n);

}  // namespace text

// Letter case: the full Unicode lower-case mapping (as ICU does it, with final
// sigma and the dotted capital I) and ASCII-only folding (as SQL's lower()).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

std::string to_lower(std::string_view s);

// A byte range [begin, end) of a mapped text.
struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The full lower-case mapping and, in order, the ranges of the result that
// came from characters the mapping changed (adjacent ones merged). For text
// whose A to Z are already folded these are exactly the letters beyond ASCII
// that lower-casing changed: the rest of the result is the text as it was.
struct MarkedLowering {
  std::string text;
  std::vector<ByteRange> changed;
};
MarkedLowering to_lower_marking_changes(std::string_view s);
std::string to_upper(std::string_view s);
std::string ascii_lower(std::string_view s);
std::string ascii_upper(std::string_view s);
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

}  // namespace text

// Letter case: the full Unicode lower-case mapping (as ICU does it, with final
// sigma and the dotted capital I) and ASCII-only folding (as SQL's lower()).
#pragma once

#include <string>
#include <string_view>

namespace text {

std::string to_lower(std::string_view s);

// For tests: the upper-case mappings, which the program never needs.
std::string to_upper(std::string_view s);
std::string ascii_upper(std::string_view s);

std::string ascii_lower(std::string_view s);
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

}  // namespace text

// Character classes by their Unicode properties.
#pragma once

namespace text {

// Alphabetic, or a number of any kind (decimal digit, letter number, other number).
bool is_alphanumeric(char32_t c);

}  // namespace text

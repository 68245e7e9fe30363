// Full Unicode lower-casing with a fast path for text that is all ASCII, where
// the full mapping folds A to Z and nothing else. The answer is always that of
// to_lower; search lower-cases whole note bodies, so the path matters.
#pragma once

#include <string>
#include <string_view>

namespace text {

std::string lower_case(std::string_view s);

}  // namespace text

// Full Unicode lower-casing with fast paths: text that is all ASCII, where
// the full mapping folds A to Z and nothing else, and the characters of two
// bytes in UTF-8, whose mappings are taken from ICU once. The answer is
// always that of to_lower (for any text ICU takes at once); search
// lower-cases whole note bodies, so the paths matter.
#pragma once

#include <string>
#include <string_view>

namespace text {

std::string lower_case(std::string_view s);

}  // namespace text

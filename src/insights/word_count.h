// Words of a text: the maximal runs of characters that are not white space
// (the Unicode White_Space property). The vault-health report counts them over
// every note's text, so this is one pass that reads 16 bytes a step.
#pragma once

#include <cstdint>
#include <string_view>

namespace insights {

// The text must be valid UTF-8 (as every text read from the store is).
std::uint64_t count_words(std::string_view text);

}  // namespace insights

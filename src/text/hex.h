// Bytes as hexadecimal text and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Two lower-case hexadecimal digits per byte.
std::string hex_encode(const std::vector<unsigned char>& bytes);
// Pairs of hexadecimal digits (either case); none for an odd length or any
// other character. The empty text is no bytes.
std::optional<std::vector<unsigned char>> hex_decode(std::string_view text);

}  // namespace text

// Bytes as hexadecimal text and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The value of one hexadecimal digit (either case), or -1 for any other character.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two lower-case hexadecimal digits per byte.
std::string hex_encode(const std::vector<unsigned char>& bytes);
// Pairs of hexadecimal digits (either case); none for an odd length or any
// other character. The empty text is no bytes.
std::optional<std::vector<unsigned char>> hex_decode(std::string_view text);

}  // namespace text

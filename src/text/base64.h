// Bytes as standard Base64 text (the alphabet A-Z a-z 0-9 + /, padded with
// "=" to a multiple of four characters, no line breaks) and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

std::string base64_encode(std::string_view bytes);
// The bytes of padded standard Base64; none for any other text (a wrong
// length, a character outside the alphabet, padding in the middle, or bits
// left over after the last character).
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace text

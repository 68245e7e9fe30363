// Source text with its comments and the insides of its string literals
// blanked out, byte for byte, so that a test reading code for its structure
// (braces, calls, declarations) is not misled by text: every offset of the
// mask is the offset of the same byte in the source, whose literals can then
// be read at those offsets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

enum class SourceLanguage { Cpp, TypeScript };

// The source with comments and the characters between the quotes of each
// literal as spaces; line feeds and the quotes themselves stay. C++ raw
// strings and digit separators, TypeScript template texts are read as such.
std::string mask_source(std::string_view source, SourceLanguage language);

// The offset of the bracket that closes the one at `open` ('{', '(', '[' or
// '<'), counted in the mask; none when it is never closed.
std::optional<std::size_t> closing_bracket(std::string_view mask, std::size_t open);

}  // namespace testing_support

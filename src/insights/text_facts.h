// What the vault-health report needs of a block's text, in one pass over its
// bytes that reads 16 of them a step, 64 while they are ASCII: whether they
// are UTF-8 at all, the words (the maximal runs of characters that are not
// white space, by the Unicode White_Space property), and whether a "[" occurs,
// without which the text holds no wiki link. The store's texts are read
// unchecked and checked here, so that their bytes are gone over once rather
// than twice.
#pragma once

#include <cstdint>
#include <string_view>

namespace insights {

struct TextFacts {
  bool utf8 = true;         // the bytes are valid UTF-8; when not, the rest is not filled
  std::uint64_t words = 0;  // none exactly when the text is empty or all white space
  bool has_bracket = false;
};

TextFacts read_text_facts(std::string_view bytes);

}  // namespace insights

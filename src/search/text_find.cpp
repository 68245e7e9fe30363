#include "search/text_find.h"

#include <string.h>

namespace search {

std::size_t find_text(std::string_view text, std::string_view word, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  if (word.empty()) return from;
  // The C library's memmem: the two-way search for long words, linear in
  // time and constant in space.
  const void* found = memmem(text.data() + from, text.size() - from, word.data(), word.size());
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
}

}  // namespace search

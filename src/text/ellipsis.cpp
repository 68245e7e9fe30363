/*
 * Cuts text by counting scalars, so text that fits returns unchanged.
 */
#include "text/ellipsis.h"

#include "text/utf8.h"

namespace text {

std::string truncate_chars(std::string_view s, std::size_t n) {
  if (count_scalars(s) <= n) return std::string(s);
  // Zero leaves no room for the mark, and n - 1 would wrap.
  if (n == 0) return {};
  return std::string(take_scalars(s, n - 1)) + "…";
}

std::string clip_with_ellipsis(std::string_view s, std::size_t n) {
  if (count_scalars(s) <= n) return std::string(s);
  return std::string(take_scalars(s, n)) + "…";
}

}  // namespace text

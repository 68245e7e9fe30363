#include "text/lower_case.h"

#include <algorithm>

#include "text/case.h"

namespace text {

std::string lower_case(std::string_view s) {
  const bool ascii = std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? ascii_lower(s) : to_lower(s);
}

}  // namespace text

// Test helper: a text made of one piece written many times (large bodies,
// long lists, deep nesting).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out.append(piece);
  return out;
}

}  // namespace testing_support

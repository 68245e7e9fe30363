// The bytes a JSON string cannot hold as they are: the quotation mark, the
// backslash and the control characters. The writer escapes them and the
// reader stops at them; both test eight bytes at a time on long plain runs.
#pragma once

#include <cstdint>

namespace json::detail {

inline constexpr std::uint64_t kByteOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kByteHighs = 0x8080808080808080ull;

constexpr bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// High bits marking the bytes of `w` that need an escape: nonzero exactly when
// one does (a borrow may mark a further byte too, so only the answer "any" is used).
constexpr std::uint64_t escape_marks(std::uint64_t w) {
  const std::uint64_t quote = w ^ (kByteOnes * '"');
  const std::uint64_t backslash = w ^ (kByteOnes * '\\');
  return (((quote - kByteOnes) & ~quote) | ((backslash - kByteOnes) & ~backslash) | ((w - kByteOnes * 0x20) & ~w)) &
         kByteHighs;
}

// Whether any of eight bytes needs an escape.
constexpr bool word_needs_escape(std::uint64_t w) { return escape_marks(w) != 0; }

// Whether any of eight bytes needs an escape or is not ASCII.
constexpr bool word_needs_a_look(std::uint64_t w) { return ((w & kByteHighs) | escape_marks(w)) != 0; }

}  // namespace json::detail

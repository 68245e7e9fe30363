// How many JSON values a call's arguments may hold. Every value read costs a
// `json::Value` (56 bytes) and more (a map node, the spare room of a growing
// array) however short its text: `[]` is two bytes, and a body of nothing
// else swells some 29 times once read. So arguments hold at most one value
// for every 32 bytes of their text beyond a first 65,536 values that every
// real call fits in (a table block of 255 by 255 empty cells is one), and
// what a call holds once read stays within a few times its text. A book
// import, the largest call, holds a few values per chapter.
//
// Values are not the whole cost: a member of an object costs its map node and
// its key as well, so a text of short keys ("<27 digits>":0, some 32 bytes a
// member) would hold seven times its size. What arguments hold once read is
// also counted in bytes (json/value_budget.h) and stays within a first 16 MiB
// and twice their text: a long text (a book's chapters) is read as it is,
// while keys and values however short cannot make a call many times larger.
#pragma once

#include <cstddef>

namespace app {

inline constexpr std::size_t kArgumentValuesAlways = 65'536;
inline constexpr std::size_t kArgumentBytesPerValue = 32;

// The values arguments of `text_bytes` bytes may hold.
constexpr std::size_t argument_value_limit(std::size_t text_bytes) {
  return kArgumentValuesAlways + text_bytes / kArgumentBytesPerValue;
}

inline constexpr std::size_t kArgumentHeldBytesAlways = 16 * 1024 * 1024;
inline constexpr std::size_t kArgumentHeldBytesPerTextByte = 2;

// The bytes arguments of `text_bytes` bytes may hold once read.
constexpr std::size_t argument_byte_limit(std::size_t text_bytes) {
  return kArgumentHeldBytesAlways + kArgumentHeldBytesPerTextByte * text_bytes;
}

}  // namespace app

// UTF-8 checks and counting / cutting at Unicode scalar values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// Where UTF-8 validation failed: the length of the valid prefix and, when the
// bad sequence is complete, its length in bytes (none when the text ends
// inside a character).
struct Utf8Fault {
  std::size_t valid_up_to = 0;
  std::optional<std::size_t> error_len;
};

// The first fault, with the length of the maximal invalid subpart (the
// practice of substituting maximal subparts): overlong forms, surrogates
// (ED A0..BF ..) and values above U+10FFFF are invalid.
std::optional<Utf8Fault> find_utf8_fault(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);
// "invalid utf-8 sequence of N bytes from index I", or "incomplete utf-8 byte
// sequence from index I" when the text ends inside a character.
std::string utf8_fault_text(const Utf8Fault& fault);

// Decodes the scalar value starting at byte `i` (< s.size()) of valid UTF-8 and
// advances `i`. On bytes that are not valid UTF-8 it answers U+FFFD and steps
// over the maximal invalid subpart, so a loop over any text ends.
char32_t next_scalar(std::string_view s, std::size_t& i);
// Appends `c` as UTF-8; a surrogate or a value above U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t c);
// `bytes` as valid UTF-8: each maximal invalid subpart becomes one U+FFFD,
// as `next_scalar` reads it; valid text comes back unchanged.
std::string to_valid_utf8(std::string_view bytes);

std::size_t count_scalars(std::string_view s);
// The first `n` scalar values of `s` (all of it when shorter).
std::string_view take_scalars(std::string_view s, std::size_t n);
// For tests: `s` without its first `n` scalar values.
std::string_view drop_scalars(std::string_view s, std::size_t n);
// Byte offset of scalar number `n` (s.size() when past the end).
std::size_t scalar_offset(std::string_view s, std::size_t n);

}  // namespace text

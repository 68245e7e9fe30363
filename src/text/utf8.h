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

std::optional<Utf8Fault> find_utf8_fault(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);

// Decodes the scalar value starting at byte `i` of valid UTF-8 and advances `i`.
char32_t next_scalar(std::string_view s, std::size_t& i);
void append_utf8(std::string& out, char32_t c);

std::size_t count_scalars(std::string_view s);
// The first `n` scalar values of `s` (all of it when shorter).
std::string_view take_scalars(std::string_view s, std::size_t n);
// `s` without its first `n` scalar values.
std::string_view drop_scalars(std::string_view s, std::size_t n);
// Byte offset of scalar number `n` (s.size() when past the end).
std::size_t scalar_offset(std::string_view s, std::size_t n);

}  // namespace text

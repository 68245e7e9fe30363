// Reading JSON text from outside within a budget of values. Each value read
// costs a `Value` (56 bytes) and more (a map node, the spare room of a
// growing array) however short its text: `[]` is two bytes. A budget bounds
// what such a text can make the reader hold.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "json/parser.h"
#include "json/reader.h"
#include "json/value.h"

namespace json {

// The faults of a text that holds more values than its budget, or would
// take more bytes once read.
inline constexpr std::string_view kTooManyValues = detail::kTooManyValues;
inline constexpr std::string_view kTooLarge = detail::kTooLarge;

// As `parse`, building at most `max_values` values (every element, member,
// container and scalar counts as one); the first value past them is the
// fault "too many values" at its position, found before it is built. What
// the values hold (each its `Value`, a member its map node and key, a long
// key or string its heap block) stays within `max_bytes`: past it, the
// fault "too large once read" where the reader stands, found before the
// next value, key or member is built. Keys and strings count as well as
// values, so short keys cannot make the result many times its text.
std::expected<Value, Error> parse_within(std::string_view text, std::size_t max_values,
                                         std::size_t max_bytes = static_cast<std::size_t>(-1));

}  // namespace json

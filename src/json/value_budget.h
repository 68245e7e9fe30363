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

// The fault of a text that holds more values than its budget.
inline constexpr std::string_view kTooManyValues = detail::kTooManyValues;

// As `parse`, building at most `max_values` values (every element, member,
// container and scalar counts as one); the first value past them is the
// fault "too many values" at its position, found before it is built.
std::expected<Value, Error> parse_within(std::string_view text, std::size_t max_values);

}  // namespace json

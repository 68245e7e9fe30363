// The JSON reader: text to `Value`, with the fault texts and positions the rest
// of the system quotes ("EOF while parsing a value at line 1 column 5").
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "json/value.h"

namespace json {

// A fault with the place where the reader stood when it noticed it: line is 1 +
// the line feeds before that point, column the 1-based byte column of the last
// byte read (0 when the fault is not tied to a position, as for faults raised
// while reading a record out of an already parsed `Value`).
struct Error {
  std::string fault;
  std::size_t line = 0;
  std::size_t column = 0;

  // "<fault> at line L column C", or the bare fault when line is 0.
  std::string text() const;
};

// The deepest nesting the reader reads: this many containers inside each other.
inline constexpr int kNestingLimit = 128;

// Reads exactly one JSON value; white space (blank, tab, line feed, carriage
// return) may surround it; anything else after it is "trailing characters".
// Objects are free objects: members sorted, a repeated key keeps its last value.
// Nesting deeper than 128 is refused with "recursion limit exceeded".
std::expected<Value, Error> parse(std::string_view text);

// Whether the value's text, written inside `enclosing` containers of other
// JSON text, can be read back by `parse`: its containers nest at most
// kNestingLimit - enclosing deep. A value that would fail this is never
// stored, so that whatever is stored reads back.
bool readable_within(const Value& value, int enclosing);

}  // namespace json

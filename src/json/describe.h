// How a reader names the value it found when the value is of the wrong type
// or out of range, for "invalid type: {}, expected {}" and "invalid value: {},
// expected {}". Record readers and command-argument readers share these.
#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/outcome.h"
#include "json/value.h"

namespace json {

// "null", "boolean `true`", "integer `5`", "integer `-5`" (also a whole
// number beyond 64 bits, by the digits it was written with), "floating point
// `1.5`" (the writer's shortest form), "string \"abc\"" (the string as the
// writer escapes it, in double quotes), "sequence" or "map".
std::string describe(const Value& found);

// "invalid type: <found>, expected <expected>".
std::string invalid_type(const Value& found, std::string_view expected);
// "invalid value: <found>, expected <expected>".
std::string invalid_value(const Value& found, std::string_view expected);

// The value as a whole number of type I, named `expected` in the faults: a
// value that is no number, or a number with fraction or exponent, is
// "invalid type"; a whole number outside I's range, also one beyond 64 bits,
// is "invalid value". Command arguments and record fields read whole numbers
// through this one rule.
template <class I>
ov::Outcome<I> whole_number(const Value& found, std::string_view expected) {
  switch (found.kind()) {
    case Kind::UInt:
      if (found.as_uint() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
        return static_cast<I>(found.as_uint());
      }
      break;
    case Kind::Int:
      if constexpr (std::is_signed_v<I>) {
        if (found.as_int() >= std::numeric_limits<I>::min()) return static_cast<I>(found.as_int());
      }
      break;
    default:
      if (found.long_integer_digits() == nullptr) return std::unexpected(invalid_type(found, expected));
      break;
  }
  return std::unexpected(invalid_value(found, expected));
}

}  // namespace json

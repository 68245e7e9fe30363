// How a reader names the value it found when the value is of the wrong type
// or out of range, for "invalid type: {}, expected {}" and "invalid value: {},
// expected {}". Record readers and command-argument readers share these.
#pragma once

#include <string>
#include <string_view>

#include "json/value.h"

namespace json {

// "null", "boolean `true`", "integer `5`", "integer `-5`", "floating point
// `1.5`" (the writer's shortest form), "string \"abc\"" (the string as the
// writer escapes it, in double quotes), "sequence" or "map".
std::string describe(const Value& found);

// "invalid type: <found>, expected <expected>".
std::string invalid_type(const Value& found, std::string_view expected);
// "invalid value: <found>, expected <expected>".
std::string invalid_value(const Value& found, std::string_view expected);

}  // namespace json

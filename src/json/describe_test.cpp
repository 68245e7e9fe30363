/*
 * Pins the exact wording of found values and of the two fault messages built around them, so that
 * a change of quoting, number form or escaping shows up as a failed comparison.
 */
#include "json/describe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace json {
namespace {

TEST(Describe, FoundValues) {
  const struct {
    Value found;
    const char* text;
  } cases[] = {
      {Value(), "null"},
      {Value(true), "boolean `true`"},
      {Value(false), "boolean `false`"},
      {Value(5), "integer `5`"},
      {Value(-5), "integer `-5`"},
      {Value(std::numeric_limits<std::uint64_t>::max()), "integer `18446744073709551615`"},
      {Value(1.5), "floating point `1.5`"},
      {Value(1.0), "floating point `1.0`"},
      {Value(-0.0), "floating point `-0.0`"},
      {Value(1e16), "floating point `1e16`"},
      {Value(std::numeric_limits<double>::infinity()), "floating point `inf`"},
      {Value(std::nan("")), "floating point `NaN`"},
      {Value("abc"), "string \"abc\""},
      {Value("a\"b\\c\n\x01\xc3\xa9"), "string \"a\\\"b\\\\c\\n\\u0001\xc3\xa9\""},
      {Value(Array{Value(1)}), "sequence"},
      {Value(Object{}), "map"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(c.found), c.text) << c.text;
}

TEST(Describe, FaultTexts) {
  EXPECT_EQ(invalid_type(Value(), "a string"), "invalid type: null, expected a string");
  EXPECT_EQ(invalid_type(Value("1"), "i32"), "invalid type: string \"1\", expected i32");
  // 2147483648 is one above the largest 32-bit signed integer, 2147483647.
  EXPECT_EQ(invalid_value(Value(std::uint64_t{2147483648}), "i32"),
            "invalid value: integer `2147483648`, expected i32");
}

}  // namespace
}  // namespace json

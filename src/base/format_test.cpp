/*
 * Pins down how `format` turns a pattern and its arguments into text: placeholders are filled from
 * left to right, doubled braces shrink to one, and lone braces are copied. The last test holds
 * `format_detail::count_placeholders` to the same reading of braces with `static_assert`, so a
 * disagreement there stops the build instead of failing a run.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace ov {
namespace {

TEST(Format, EachPlaceholderTakesTheNextArgument) {
  EXPECT_EQ(format("plain text"), "plain text");
  EXPECT_EQ(format(""), "");
  EXPECT_EQ(format("a {} b", 1), "a 1 b");
  EXPECT_EQ(format("{}{}", "x", 'y'), "xy");
  EXPECT_EQ(format("{} and {} and {}", std::string("text"), std::string_view("view"), "chars"),
            "text and view and chars");
  EXPECT_EQ(format("caf\u00e9 {} \u2014 {}", "na\u00efve", 2), "caf\u00e9 na\u00efve \u2014 2");
}

TEST(Format, DoubledBracesStandForOneBrace) {
  EXPECT_EQ(format("{{}}"), "{}");
  // Read from the left as "{{", "{}", "}}": a brace, the argument, a brace.
  EXPECT_EQ(format("{{{}}}", 7), "{7}");
  EXPECT_EQ(format(R"({{"id":"{}"}})", "n-1"), R"({"id":"n-1"})");
  // A lone brace is text.
  EXPECT_EQ(format("{"), "{");
  EXPECT_EQ(format("}"), "}");
  EXPECT_EQ(format("{}}", 1), "1}");
  EXPECT_EQ(format("}{}}", 5), "}5}");
  // "{{" is read first: what follows it is a lone brace, not a placeholder.
  EXPECT_EQ(format("{{}"), "{}");
}

TEST(Format, NumbersAndTruthValuesAreWrittenPlainly) {
  EXPECT_EQ(format("{} {}", true, false), "true false");
  // This value has no positive counterpart in its type, so negating it before writing the digits
  // would overflow.
  EXPECT_EQ(format("{}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(format("{}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  // A `std::uint8_t` is a character type underneath, yet it must come out as the number 200,
  // unlike the 'y' above.
  EXPECT_EQ(format("{}/{}", static_cast<std::int32_t>(-3), static_cast<std::uint8_t>(200)), "-3/200");
}

TEST(Format, PlaceholdersAreCountedAsTheCopyReadsThem) {
  static_assert(format_detail::count_placeholders("") == 0);
  static_assert(format_detail::count_placeholders("{}") == 1);
  static_assert(format_detail::count_placeholders("{{}}") == 0);
  static_assert(format_detail::count_placeholders("{{{}}}") == 1);
  // After the first "{}" comes a lone "}", which must not swallow the "{" that opens the second
  // placeholder.
  static_assert(format_detail::count_placeholders("{}}{}") == 2);
  static_assert(format_detail::count_placeholders("a {} b {} c") == 2);
}

}  // namespace
}  // namespace ov

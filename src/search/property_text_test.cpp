#include "search/property_text.h"

#include <gtest/gtest.h>

#include "json/reader.h"
#include "search/like_patterns.h"

namespace search {
namespace {

json::Value parse(std::string_view text) { return json::parse(text).value(); }

TEST(PropertyValueText, ScalarsHaveTextOthersNone) {
  EXPECT_EQ(property_value_text(parse("\"In progress\"")), "In progress");
  EXPECT_EQ(property_value_text(parse("3")), "3");
  EXPECT_EQ(property_value_text(parse("-12")), "-12");
  EXPECT_EQ(property_value_text(parse("2.5")), "2.5");
  EXPECT_EQ(property_value_text(parse("3.0")), "3.0");
  EXPECT_EQ(property_value_text(parse("true")), "true");
  EXPECT_EQ(property_value_text(parse("false")), "false");
  EXPECT_EQ(property_value_text(parse("null")), std::nullopt);
  EXPECT_EQ(property_value_text(parse("[1]")), std::nullopt);
  EXPECT_EQ(property_value_text(parse("{}")), std::nullopt);
}

TEST(PropertyEntries, KeyBlankValueInKeyOrder) {
  EXPECT_EQ(property_entries_as_text(parse(R"({"n": 3, "x": null, "Status": "Done"})")),
            (std::vector<std::string>{"Status Done", "n 3", "x "}));
  EXPECT_TRUE(property_entries_as_text(parse("[1, 2]")).empty());
  EXPECT_EQ(lowered_property_text(parse(R"({"Status": "DONE", "b": [1]})")), "status done\nb ");
  EXPECT_EQ(lowered_property_text(parse("\"text\"")), "");
}

TEST(LikePatterns, EscapeBackslashFirstThenWildcards) {
  EXPECT_EQ(escape_like("a%b_c\\"), "a\\%b\\_c\\\\");
  EXPECT_EQ(escape_like("plain"), "plain");
  EXPECT_EQ(like_patterns_for_terms({"100%", "snake_case", "x"}),
            (std::vector<std::string>{"%100\\%%", "%snake\\_case%", "%x%"}));
}

}  // namespace
}  // namespace search

/*
 * Checks the text made from property values and entries, and the LIKE patterns made from search
 * words, against fixed examples.
 */
#include "search/property_text.h"

#include <gtest/gtest.h>

#include "search/like_patterns.h"
#include "testing/json_text.h"

namespace search {
namespace {

using testing_support::parsed;

TEST(PropertyValueText, ScalarsHaveTextOthersNone) {
  EXPECT_EQ(property_value_text(parsed("\"In progress\"")), "In progress");
  EXPECT_EQ(property_value_text(parsed("3")), "3");
  EXPECT_EQ(property_value_text(parsed("-12")), "-12");
  EXPECT_EQ(property_value_text(parsed("2.5")), "2.5");
  // A float keeps its fraction, so it reads differently from the integer 3.
  EXPECT_EQ(property_value_text(parsed("3.0")), "3.0");
  EXPECT_EQ(property_value_text(parsed("true")), "true");
  EXPECT_EQ(property_value_text(parsed("false")), "false");
  EXPECT_EQ(property_value_text(parsed("null")), std::nullopt);
  EXPECT_EQ(property_value_text(parsed("[1]")), std::nullopt);
  EXPECT_EQ(property_value_text(parsed("{}")), std::nullopt);
}

// "Status" comes before "n" because capitals have lower byte values. Null and lists leave the key
// and its blank.
TEST(PropertyEntries, KeyBlankValueInKeyOrder) {
  EXPECT_EQ(property_entries_as_text(parsed(R"({"n": 3, "x": null, "Status": "Done"})")),
            (std::vector<std::string>{"Status Done", "n 3", "x "}));
  EXPECT_TRUE(property_entries_as_text(parsed("[1, 2]")).empty());
  EXPECT_EQ(lowered_property_text(parsed(R"({"Status": "DONE", "b": [1]})")), "status done\nb ");
  EXPECT_EQ(lowered_property_text(parsed("\"text\"")), "");
}

// Escaping the backslash last would double those just put before `%` and `_`. In "%100\%%" only
// the outer signs are wildcards.
TEST(LikePatterns, EscapeBackslashFirstThenWildcards) {
  EXPECT_EQ(escape_like("a%b_c\\"), "a\\%b\\_c\\\\");
  EXPECT_EQ(escape_like("plain"), "plain");
  EXPECT_EQ(like_patterns_for_terms({"100%", "snake_case", "x"}),
            (std::vector<std::string>{"%100\\%%", "%snake\\_case%", "%x%"}));
}

}  // namespace
}  // namespace search

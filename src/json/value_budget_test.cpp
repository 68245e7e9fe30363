// Reading within a budget of values.
#include "json/value_budget.h"

#include <gtest/gtest.h>

#include <string>

#include "json/writer.h"
#include "testing/repeated_text.h"

namespace json {
namespace {

using testing_support::repeated;

TEST(ParseWithin, ABudgetCountsEveryValueBuiltAndStopsAtTheFirstOneBeyond) {
  const struct {
    std::string_view text;
    std::size_t max_values;
    const char* outcome;
  } cases[] = {
      {"1", 1, "1"},
      {"1", 0, "too many values at line 1 column 1"},
      {" []", 1, "[]"},
      // The array and its two elements.
      {"[1,2]", 3, "[1,2]"},
      {"[1,2]", 2, "too many values at line 1 column 4"},
      {"[[],[[]]]", 4, "[[],[[]]]"},
      {"[[],[[]]]", 3, "too many values at line 1 column 6"},
      // A member counts by its value; its key is part of it.
      {R"({"a":"x","b":{}})", 3, R"({"a":"x","b":{}})"},
      {R"({"a":"x","b":{}})", 2, "too many values at line 1 column 14"},
      // Faults of the text come first where no value starts.
      {"[1,]", 2, "trailing comma at line 1 column 4"},
      {"", 0, "EOF while parsing a value at line 1 column 0"},
  };
  for (const auto& c : cases) {
    auto value = parse_within(c.text, c.max_values);
    EXPECT_EQ(value ? to_text(*value) : value.error().text(), c.outcome) << c.text << " within " << c.max_values;
  }
  // A budget as large as the text's values reads it as `parse` does.
  const std::string nested = "[" + repeated("[[]],", 1000) + "[]]";
  ASSERT_TRUE(parse(nested));
  EXPECT_TRUE(parse_within(nested, 1 + 2 * 1000 + 1));
  EXPECT_EQ(parse_within(nested, 2 * 1000 + 1).error().fault, "too many values");
}

TEST(ParseWithin, ABudgetOfBytesCountsValuesMembersKeysAndStrings) {
  const struct {
    std::string_view text;
    std::size_t max_bytes;
    const char* outcome;
  } cases[] = {
      {"1", 56, "1"},
      {"1", 55, "too large once read at line 1 column 1"},
      // A string kept inside its std::string costs its Value alone; a longer
      // one its heap block as well, counted once it is read.
      {R"("abcdefghijklmno")", 56, R"("abcdefghijklmno")"},
      {R"("abcdefghijklmnop")", 88, R"("abcdefghijklmnop")"},
      {R"("abcdefghijklmnop")", 87, "too large once read at line 1 column 18"},
      // The object, the member's node and its key, the member's value.
      {R"({"abcdefghijklmnopq":1})", 56 + 72 + 32 + 56, R"({"abcdefghijklmnopq":1})"},
      {R"({"abcdefghijklmnopq":1})", 56 + 72 + 32 + 55, "too large once read at line 1 column 22"},
      {R"({"abcdefghijklmnopq":1})", 56 + 72 + 31, "too large once read at line 1 column 20"},
  };
  for (const auto& c : cases) {
    auto value = parse_within(c.text, 1000, c.max_bytes);
    EXPECT_EQ(value ? to_text(*value) : value.error().text(), c.outcome) << c.text << " within " << c.max_bytes;
  }

  // Members of short keys hold some seven times their text, long text about
  // its size: within twice the text, the one is refused and the other read.
  std::string keys = "{";
  for (int i = 0; i < 40'000; ++i) keys += "\"" + std::to_string(100000000000000000ull + i) + "1234567890\":0,";
  keys += "\"end\":0}";
  EXPECT_EQ(parse_within(keys, keys.size(), 2 * keys.size()).error().fault, "too large once read");
  EXPECT_TRUE(parse_within(keys, keys.size()));
  const std::string long_text = "[\"" + std::string(keys.size(), 'x') + "\"]";
  EXPECT_TRUE(parse_within(long_text, 2, 2 * long_text.size()));
}

}  // namespace
}  // namespace json

/*
 * Checks which JSON texts read_table_data accepts, what table comes out, and which fault text a
 * refusal carries. The text is first parsed into a json::Value and that value is then read, so a
 * refusal here concerns types or length and not JSON syntax. The tables are compared as read,
 * before any shaping: the name " A " keeps its blanks.
 */
#include "tables/table_data_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json/reader.h"

namespace tables {
namespace {

TEST(ReadTableData, Forms) {
  struct Case {
    std::string text;
    std::optional<TableData> expected;  // none: unreadable
  };
  const std::vector<Case> cases = {
      {"{}", TableData{{}, {}, true}},
      {"[]", TableData{{}, {}, true}},
      {R"({"columns":["A","B"]})", TableData{{"A", "B"}, {}, true}},
      {R"({"header":false,"rows":[["1"],[]],"columns":[" A "]})", TableData{{" A "}, {{"1"}, {}}, false}},
      {R"({"columns":["A"],"colour":"red","rows":[]})", TableData{{"A"}, {}, true}},  // other names ignored
      {R"([["A"]])", TableData{{"A"}, {}, true}},
      {R"([["A"],[["1","2"]],false])", TableData{{"A"}, {{"1", "2"}}, false}},
      {R"([[],[],true,1])", std::nullopt},  // four elements
      {R"({"header":null})", std::nullopt},
      {R"({"columns":null})", std::nullopt},
      {R"({"rows":[["a",5]]})", std::nullopt},
      {R"({"rows":[null]})", std::nullopt},
      {R"({"rows":["a"]})", std::nullopt},
      {R"({"header":1})", std::nullopt},
      {R"(["A"])", std::nullopt},  // a string where the column list belongs
      {R"([null])", std::nullopt},
      {R"("x")", std::nullopt},
      {"null", std::nullopt},
      {"3", std::nullopt},
      {"true", std::nullopt},
  };
  for (const auto& c : cases) {
    auto value = json::parse(c.text);
    // A text that is not valid JSON must stop the test here; otherwise the next line would
    // dereference a missing value.
    ASSERT_TRUE(value) << c.text;
    auto table = read_table_data(*value);
    // Stops on a mismatch, so a table that was read below implies that c.expected holds one too.
    ASSERT_EQ(table.has_value(), c.expected.has_value()) << c.text;
    if (table) {
      EXPECT_EQ(*table, *c.expected) << c.text;
    }
  }
}

TEST(ReadTableData, FaultTexts) {
  struct Case {
    std::string text;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {R"({"header":null})", "invalid type: null, expected a boolean"},
      {R"({"columns":["A",5]})", "invalid type: integer `5`, expected a string"},
      {R"("x")", "invalid type: string \"x\", expected struct TableData"},
  };
  for (const auto& c : cases) {
    // The parse result is dereferenced unchecked, so a text added to this list must be valid JSON.
    auto table = read_table_data(*json::parse(c.text));
    ASSERT_FALSE(table) << c.text;
    EXPECT_EQ(table.error().fault, c.fault) << c.text;
  }
}

}  // namespace
}  // namespace tables

/*
 * Exercises the way from stored props to a shaped table and back to JSON text. Reading is checked
 * against three outcomes: a one-column table when nothing is stored, the shaped table when the
 * value is readable, and the two-column default when it is not or when a limit is passed. The
 * writing tests compare whole JSON texts, so member order counts as well as content.
 */
#include "tables/table_props.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/writer.h"
#include "tables/table_shape.h"
#include "testing/json_text.h"

namespace tables {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;
using testing_support::parsed;

// The one-cell table and the default differ in column count, which is how a case tells "nothing
// stored" from "stored but unusable".
TEST(TableDataFromProps, Cases) {
  const TableData one_cell{{"Column 1"}, {{""}}, true};
  struct Case {
    std::string props;
    TableData expected;
  };
  const std::vector<Case> cases = {
      // No table yet: an empty table, shaped.
      {"{}", one_cell},
      {"{\"other\":1}", one_cell},
      {"null", one_cell},
      {"[1,2]", one_cell},
      {"{\"table\":{}}", one_cell},
      {"{\"table\":[]}", one_cell},
      // Readable tables are shaped on every read.
      {R"({"table":{"columns":[" A ",""],"rows":[["1"]],"header":false}})",
       TableData{{"A", "Column 2"}, {{"1", ""}}, false}},
      {R"({"table":[["A"],[["x","y"]]]})", TableData{{"A"}, {{"x"}}, true}},
      {R"({"table":{"columns":["A"],"extra":{"deep":[1]}}})", TableData{{"A"}, {{""}}, true}},
      // Unreadable or over a limit: the two-column default.
      {R"({"table":"x"})", default_table_data()},
      {R"({"table":null})", default_table_data()},
      {R"({"table":{"columns":["A"],"rows":[["a",5]]}})", default_table_data()},
      {R"({"table":{"header":null}})", default_table_data()},
      {R"({"table":[[],[],true,1]})", default_table_data()},
      {R"({"table":{"columns":["1","2","3","4","5","6","7","8","9","10","11","12","13"]}})", default_table_data()},
  };
  for (const auto& c : cases) EXPECT_EQ(table_data_from_props(parsed(c.props)), c.expected) << c.props;
}

// Tests both sides of the row limit: 201 rows fall back to the default, and after one is removed
// the 200 left are read in full.
TEST(TableDataFromProps, TwoHundredAndOneRowsGiveTheDefault) {
  json::Array rows(201, json::Array{json::Value("x")});
  json::Object table{{"rows", rows}};
  EXPECT_EQ(table_data_from_props(json::Object{{"table", table}}), default_table_data());
  rows.pop_back();
  // The object holds its own copy of the rows, so the shortened list has to be assigned again.
  table["rows"] = rows;
  EXPECT_EQ(table_data_from_props(json::Object{{"table", table}}).rows.size(), 200u);
}

TEST(TablePropsJson, HoldsTheFieldsUncleanedWithSortedKeys) {
  const TableData table{{" A "}, {{"x\ny"}, {}}, false};
  EXPECT_EQ(json::to_text(table_props_json(table)),
            R"({"table":{"columns":[" A "],"header":false,"rows":[["x\ny"],[]]}})");
}

// The old "table" value is a plain string, which shows that it is replaced without being read
// first.
TEST(StoreTableInProps, KeepsOtherMembers) {
  const TableData table{{"A"}, {{"1"}}, true};
  EXPECT_EQ(json::to_text(store_table_in_props(parsed(R"({"z":1,"table":"old","a":[true]})"), table)),
            R"({"a":[true],"table":{"columns":["A"],"header":true,"rows":[["1"]]},"z":1})");
}

TEST(StoreTableInProps, ReplacesPropsThatAreNoObject) {
  const TableData table{{"A"}, {{"1"}}, true};
  for (const auto* props : {"null", "[1]", "\"text\"", "3"}) {
    EXPECT_EQ(json::to_text(store_table_in_props(parsed(props), table)),
              R"({"table":{"columns":["A"],"header":true,"rows":[["1"]]}})")
        << props;
  }
}

// Here "rows" comes before "header", in field order; the props form goes through json::Object and
// has them the other way round.
TEST(TableDataJson, AnswerNamesColumnsRowsHeader) {
  std::string out;
  write_json(out, TableData{{"A", "B"}, {{"1", "2"}}, false});
  EXPECT_EQ(out, R"({"columns":["A","B"],"rows":[["1","2"]],"header":false})");
}

}  // namespace
}  // namespace tables

/*
 * Saves and reads tables through blocks in a fresh database and compares the stored props text as
 * well as the answers. Before each test SetUp adds the note and the table block "t1", whose "keep"
 * member shows whether saving leaves other props alone. Shaping happens on saving and again on
 * reading, and reading writes nothing back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"
#include "tables/table_blocks.h"
#include "tables/table_data.h"
#include "tables/table_shape.h"
#include "testing/table_test_blocks.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace tables {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;
using testing_support::run_sql;

class TableBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::add_table_note(*f);
    add_block("t1", "table", R"({"keep":"me"})");
  }
  void add_block(const std::string& id, const std::string& type, std::string_view props) {
    test_support::add_note_block(*f, id, type, props);
  }
  std::string stored_props(const std::string& id) { return test_support::stored_props(*f, id); }
  std::string note_updated_at() { return (*f->get_document("n1"))->updated_at; }

  testing_support::FreshDatabase f;
};

TEST_F(TableBlocks, SetStoresTheShapedTableAndAnswersTheBlock) {
  // Three repairs in one call: the blank name becomes "Column 2", the carriage return and line
  // feed become two spaces, and the row of one cell is padded to two.
  auto block = set_table_data(*f, "t1", TableData{{"Name", " "}, {{"a\r\nb"}}, false});
  ASSERT_TRUE(block) << block.error();
  EXPECT_EQ(block->id, "t1");
  EXPECT_EQ(block->content, "unused text");
  EXPECT_EQ(block->position, 7);
  const std::string expected =
      R"({"keep":"me","table":{"columns":["Name","Column 2"],"header":false,"rows":[["a  b",""]]}})";
  EXPECT_EQ(json::to_text(block->props), expected);
  EXPECT_EQ(stored_props("t1"), expected);
  EXPECT_EQ(note_updated_at(), "2026-01-01T00:00:00+00:00");

  auto read = get_table_data(*f, "t1");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (TableData{{"Name", "Column 2"}, {{"a  b", ""}}, false}));
}

TEST_F(TableBlocks, GetAnswersATableInShape) {
  struct Case {
    std::string props;
    TableData expected;
  };
  // Props without "table" give a single blank column, while a "table" that is no object or holds a
  // cell that is no string gives the default table. A missing "header" reads as true.
  const std::vector<Case> cases = {
      {"{}", TableData{{"Column 1"}, {{""}}, true}},
      {R"({"table":"x"})", default_table_data()},
      {R"({"table":{"columns":["A"],"rows":[["a",5]]}})", default_table_data()},
      {R"({"table":{"columns":["A","B"],"rows":[["1"],["1","2","3"]]}})",
       TableData{{"A", "B"}, {{"1", ""}, {"1", "2"}}, true}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "g" + std::to_string(n++);
    add_block(id, "table", c.props);
    auto read = get_table_data(*f, id);
    ASSERT_TRUE(read) << c.props;
    EXPECT_EQ(*read, c.expected) << c.props;
    // The props of the case are parsed and written again, so the comparison does not hang on how
    // the case spells them.
    EXPECT_EQ(stored_props(id), json::to_text(*json::parse(c.props)));  // nothing written back
  }
}

TEST_F(TableBlocks, PropsThatAreNoObjectAreReplaced) {
  run_sql(*f, "UPDATE blocks SET props = '[1,2]' WHERE id = 't1'");
  ASSERT_TRUE(set_table_data(*f, "t1", TableData{{"A"}, {{"1"}}, true}));
  EXPECT_EQ(stored_props("t1"), R"({"table":{"columns":["A"],"header":true,"rows":[["1"]]}})");
}

TEST_F(TableBlocks, EveryReadShapesAgain) {
  // 504 characters, cut to 500 on saving, which leaves a blank at the end; reading trims the
  // stored cell again and gives 499.
  const std::string cell = std::string(499, 'x') + " tail";
  auto saved = set_table_data(*f, "t1", TableData{{"A"}, {{cell}}, true});
  ASSERT_TRUE(saved);
  const std::string kept = std::string(499, 'x') + " ";
  EXPECT_EQ(saved->props.find("table")->find("rows")->as_array()[0].as_array()[0].as_string(), kept);
  auto read = get_table_data(*f, "t1");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->rows[0][0], std::string(499, 'x'));
}

}  // namespace
}  // namespace tables

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"
#include "tables/table_commands.h"
#include "tables/table_shape.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/json_text.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace tables {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;
using testing_support::fail_writes;
using testing_support::parsed;
using testing_support::run_sql;

class TableBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f->insert_document(testing_support::note("n1", "Note")));
    add_block("t1", "table", R"({"keep":"me"})");
  }

  void add_block(const std::string& id, const std::string& type, std::string_view props) {
    ASSERT_TRUE(f->insert_block(testing_support::block(id, "n1", "unused text", 7, std::nullopt, type, parsed(props))));
  }

  std::string stored_props(const std::string& id) {
    auto block = f->get_block(id);
    EXPECT_TRUE(block && *block);
    return json::to_text((*block)->props);
  }

  std::string note_updated_at() { return (*f->get_document("n1"))->updated_at; }

  testing_support::FreshDatabase f;
};

TEST_F(TableBlocks, SetStoresTheShapedTableAndAnswersTheBlock) {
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

TEST_F(TableBlocks, Limits) {
  struct Case {
    std::size_t columns;
    std::size_t rows;
    std::string error;
  };
  const std::vector<Case> cases = {
      {12, 200, ""},
      {13, 1, "Failed to save table: A table can have at most 12 columns."},
      {12, 201, "Failed to save table: A table can have at most 200 rows."},
      {13, 300, "Failed to save table: A table can have at most 12 columns."},
  };
  for (const auto& c : cases) {
    const std::string before = stored_props("t1");
    auto block = set_table_data(*f, "t1", TableData{Texts(c.columns, "c"), Rows(c.rows, {"v"}), true});
    if (c.error.empty()) {
      ASSERT_TRUE(block) << block.error();
      auto read = get_table_data(*f, "t1");
      ASSERT_TRUE(read);
      EXPECT_EQ(read->columns.size(), c.columns);
      EXPECT_EQ(read->rows.size(), c.rows);
    } else {
      ASSERT_FALSE(block);
      EXPECT_EQ(block.error(), c.error);
      EXPECT_EQ(stored_props("t1"), before);  // nothing written
    }
  }
}

TEST_F(TableBlocks, BlockChecks) {
  add_block("p1", "paragraph", "{}");
  add_block("T1", "Table", "{}");
  struct Case {
    std::string id;
    std::string read_error;
    std::string save_error;
  };
  const std::vector<Case> cases = {
      {"missing", "Failed to read table: That table no longer exists.",
       "Failed to save table: That table no longer exists."},
      {" t1", "Failed to read table: That table no longer exists.",
       "Failed to save table: That table no longer exists."},  // the id is not trimmed
      {"p1", "Failed to read table: That block is not a table.", "Failed to save table: That block is not a table."},
      {"T1", "Failed to read table: That block is not a table.", "Failed to save table: That block is not a table."},
  };
  for (const auto& c : cases) {
    auto read = get_table_data(*f, c.id);
    ASSERT_FALSE(read) << c.id;
    EXPECT_EQ(read.error(), c.read_error);
    auto saved = set_table_data(*f, c.id, TableData{{"A"}, {}, true});
    ASSERT_FALSE(saved) << c.id;
    EXPECT_EQ(saved.error(), c.save_error);
  }
  EXPECT_EQ(stored_props("p1"), "{}");
}

TEST_F(TableBlocks, StorageFailuresCarryTheirPrefixes) {
  fail_writes(*f, "blocks", "UPDATE", "1", "no writes");
  auto saved = set_table_data(*f, "t1", TableData{{"A"}, {}, true});
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Failed to save table: Failed to save the table: no writes");
  EXPECT_EQ(stored_props("t1"), R"({"keep":"me"})");
}

TEST_F(TableBlocks, ReadingAFailedRowAnswersTheLoadMessage) {
  // A block row whose position is not an integer cannot be mapped.
  run_sql(*f, "UPDATE blocks SET position = 'x' WHERE id = 't1'");
  auto read = get_table_data(*f, "t1");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "Failed to read table: Failed to load the table: Invalid column type Text at index: 4, name: position");
  auto saved = set_table_data(*f, "t1", TableData{});
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Failed to save table: Failed to load the table: Invalid column type Text at index: 4, name: position");
}

TEST_F(TableBlocks, GetAnswersATableInShape) {
  struct Case {
    std::string props;
    TableData expected;
  };
  const std::vector<Case> cases = {
      {"{}", TableData{{"Column 1"}, {{""}}, true}},
      {R"({"table":"x"})", default_table_data()},
      {R"({"table":{"columns":["A"],"rows":[["a",5]]}})", default_table_data()},
      {R"({"table":{"columns":["A","B"],"rows":[["1"],["1","2","3"]]}})", TableData{{"A", "B"}, {{"1", ""}, {"1", "2"}}, true}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "g" + std::to_string(n++);
    add_block(id, "table", c.props);
    auto read = get_table_data(*f, id);
    ASSERT_TRUE(read) << c.props;
    EXPECT_EQ(*read, c.expected) << c.props;
    EXPECT_EQ(stored_props(id), json::to_text(*json::parse(c.props)));  // nothing written back
  }
}

TEST_F(TableBlocks, PropsThatAreNoObjectAreReplaced) {
  run_sql(*f, "UPDATE blocks SET props = '[1,2]' WHERE id = 't1'");
  ASSERT_TRUE(set_table_data(*f, "t1", TableData{{"A"}, {{"1"}}, true}));
  EXPECT_EQ(stored_props("t1"), R"({"table":{"columns":["A"],"header":true,"rows":[["1"]]}})");
}

TEST_F(TableBlocks, EveryReadShapesAgain) {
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

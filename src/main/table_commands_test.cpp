/*
 * Checks the table commands by their exact reply text. One fixture makes its notes and blocks
 * through commands, as a client would; the other puts rows straight into the database, which gives
 * it fixed ids and stored properties to compare. A refused save is followed by a look at the
 * stored properties, to show that they did not change.
 */
#include "json/list_writer.h"
#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "tables/table_data.h"
#include "testing/table_test_blocks.h"
#include "testing/failing_writes.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::fail_writes;
using testing_support::run_sql;

class TableCommands : public CommandTest {
 protected:
  // The arguments are joined into the JSON as they are, so they must hold no quotes or
  // backslashes.
  std::string new_block(const std::string& note, const std::string& type) {
    return text_of(ok("create_block",
                      R"({"documentId":")" + note + R"(","blockType":")" + type + R"(","content":"","position":5})"),
                   "id");
  }
};

TEST_F(TableCommands, TablesInBothFormsAndTheirRefusals) {
  const std::string note = new_note("Sheet");
  const std::string table = new_block(note, "table");
  const std::string text = new_block(note, "text");
  // Only `columns` is required reading here: the header defaults to true, a blank row as wide as
  // the two columns is filled in, and the unknown `extra` is dropped.
  const json::Value block =
      ok("set_table_data", R"({"blockId":")" + table + R"(","table":{"columns":["A","B"],"extra":1}})");
  EXPECT_EQ(json::to_text(*block.find("props")->find("table")),
            R"({"columns":["A","B"],"header":true,"rows":[["",""]]})");
  EXPECT_EQ(call("get_table_data", R"({"blockId":")" + table + R"("})"),
            R"({"ok":{"columns":["A","B"],"rows":[["",""]],"header":true}})");
  // The list form goes by position: columns, rows, header.
  ok("set_table_data", R"({"blockId":")" + table + R"(","table":[["C"],[["1"]],false]})");
  EXPECT_EQ(call("get_table_data", R"({"blockId":")" + table + R"("})"),
            R"({"ok":{"columns":["C"],"rows":[["1"]],"header":false}})");
  // None of these fits either form: a string, null, a list whose first item is not itself a list,
  // and a list with a fourth item.
  for (const char* bad : {R"("x")", "null", R"(["A"])", R"([[],[],true,1])"}) {
    EXPECT_TRUE(err("set_table_data", R"({"blockId":")" + table + R"(","table":)" + bad + "}")
                    .starts_with("invalid args `table` for command `set_table_data`: "))
        << bad;
  }
  EXPECT_EQ(err("set_table_data", R"({"blockId":")" + table + R"("})"),
            "invalid args `table` for command `set_table_data`: command set_table_data missing required key table");
  // An empty object passes as a table argument, so this refusal comes from the check of the
  // block's type; the prefix of the operation, not of the arguments, shows it.
  EXPECT_EQ(err("set_table_data", R"({"blockId":")" + text + R"(","table":{}})"),
            "Failed to save table: That block is not a table.");
  EXPECT_EQ(err("get_table_data", R"({"blockId":"none"})"), "Failed to read table: That table no longer exists.");
}

// The table operations' own tests are beside them (tables/); these show the
// commands' phrases in front of the operations' messages.
class TableBlocks : public CommandTest {
 protected:
  using Rows = std::vector<std::vector<std::string>>;
  using Texts = std::vector<std::string>;

  // The note comes first because the block is added to it. The `keep` property lets a test see
  // that a failed save left the block as it was.
  TableBlocks() {
    tables::test_support::add_table_note(db());
    add_block("t1", "table", R"({"keep":"me"})");
  }
  void add_block(const std::string& id, const std::string& type, std::string_view props) {
    tables::test_support::add_note_block(db(), id, type, props);
  }
  std::string stored_props(const std::string& id) { return tables::test_support::stored_props(db(), id); }
  // Leaves the object open: the caller adds either the closing brace or a `table` member and then
  // the brace.
  static std::string block_args(const std::string& id) {
    std::string out = R"({"blockId":)";
    json::write_string(out, id);
    return out;
  }
  std::string set(const std::string& id, const tables::TableData& table) {
    return call("set_table_data", block_args(id) + R"(,"table":)" + json::record_text(table) + "}");
  }
  std::string get(const std::string& id) { return call("get_table_data", block_args(id) + "}"); }
  // Writes the message through the JSON writer, so quotes in it are escaped as they are in a real
  // reply.
  static std::string failure(const std::string& message) {
    std::string out = R"({"err":)";
    json::write_string(out, message);
    return out + "}";
  }
};

TEST_F(TableBlocks, Limits) {
  struct Case {
    std::size_t columns;
    std::size_t rows;
    std::string error;
  };
  // The limits themselves, 12 and 200, still pass. With 13 columns and 300 rows both are exceeded,
  // and the columns are reported.
  const std::vector<Case> cases = {
      {12, 200, ""},
      {13, 1, "Failed to save table: A table can have at most 12 columns."},
      {12, 201, "Failed to save table: A table can have at most 200 rows."},
      {13, 300, "Failed to save table: A table can have at most 12 columns."},
  };
  for (const auto& c : cases) {
    // Read anew for each case, because the first case saves its table and so replaces what the
    // later ones must leave alone.
    const std::string before = stored_props("t1");
    // Each row has a single cell even under 12 columns, so rows shorter than the header are no
    // reason to refuse.
    const std::string saved = set("t1", tables::TableData{Texts(c.columns, "c"), Rows(c.rows, {"v"}), true});
    if (c.error.empty()) {
      ASSERT_TRUE(saved.starts_with(R"({"ok":)")) << saved;
      const json::Value read = ok("get_table_data", block_args("t1") + "}");
      EXPECT_EQ(read.find("columns")->as_array().size(), c.columns);
      EXPECT_EQ(read.find("rows")->as_array().size(), c.rows);
    } else {
      EXPECT_EQ(saved, failure(c.error));
      EXPECT_EQ(stored_props("t1"), before);  // nothing written
    }
  }
}

TEST_F(TableBlocks, BlockChecks) {
  add_block("p1", "paragraph", "{}");
  // Differs from `t1` by the case of its id and from a table by the case of its type, and both
  // have to match exactly.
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
    EXPECT_EQ(get(c.id), failure(c.read_error)) << c.id;
    // The table itself is valid, so the block is the sole cause of the failure.
    EXPECT_EQ(set(c.id, tables::TableData{{"A"}, {}, true}), failure(c.save_error)) << c.id;
  }
  EXPECT_EQ(stored_props("p1"), "{}");
}

TEST_F(TableBlocks, StorageFailuresCarryTheirPrefixes) {
  fail_writes(db(), "blocks", "UPDATE", "1", "no writes");
  // Both phrases are expected: the outer one is the command's and the inner one the operation's.
  EXPECT_EQ(set("t1", tables::TableData{{"A"}, {}, true}),
            failure("Failed to save table: Failed to save the table: no writes"));
  EXPECT_EQ(stored_props("t1"), R"({"keep":"me"})");
}

TEST_F(TableBlocks, ReadingAFailedRowAnswersTheLoadMessage) {
  // A block row whose position is not an integer cannot be mapped.
  run_sql(db(), "UPDATE blocks SET position = 'x' WHERE id = 't1'");
  EXPECT_EQ(get("t1"), failure("Failed to read table: Failed to load the table: Invalid column type Text at index: 4, "
                               "name: position"));
  // Saving gives the load message too, because the block is read before anything is written to it.
  EXPECT_EQ(set("t1", tables::TableData{}), failure("Failed to save table: Failed to load the table: Invalid column "
                                                    "type Text at index: 4, name: position"));
}

}  // namespace
}  // namespace app

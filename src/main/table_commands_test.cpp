#include "main/table_commands.h"

#include "main/command_test_fixture.h"

namespace app {
namespace {

class TableLibraryBulkCommands : public CommandTest {
 protected:
  std::string new_note(const std::string& title) {
    return text_of(ok("create_document", R"({"title":")" + title + R"(","templateId":""})"), "id");
  }
  std::string new_block(const std::string& note, const std::string& type) {
    return text_of(ok("create_block", R"({"documentId":")" + note + R"(","blockType":")" + type +
                                          R"(","content":"","position":5})"),
                   "id");
  }
};

TEST_F(TableLibraryBulkCommands, TablesInBothFormsAndTheirRefusals) {
  const std::string note = new_note("Sheet");
  const std::string table = new_block(note, "table");
  const std::string text = new_block(note, "text");
  const json::Value block =
      ok("set_table_data", R"({"blockId":")" + table + R"(","table":{"columns":["A","B"],"extra":1}})");
  EXPECT_EQ(json::to_text(*block.find("props")->find("table")),
            R"({"columns":["A","B"],"header":true,"rows":[["",""]]})");
  EXPECT_EQ(call("get_table_data", R"({"blockId":")" + table + R"("})"),
            R"({"ok":{"columns":["A","B"],"rows":[["",""]],"header":true}})");
  ok("set_table_data", R"({"blockId":")" + table + R"(","table":[["C"],[["1"]],false]})");
  EXPECT_EQ(call("get_table_data", R"({"blockId":")" + table + R"("})"),
            R"({"ok":{"columns":["C"],"rows":[["1"]],"header":false}})");
  for (const char* bad : {R"("x")", "null", R"(["A"])", R"([[],[],true,1])"}) {
    EXPECT_TRUE(err("set_table_data", R"({"blockId":")" + table + R"(","table":)" + bad + "}")
                    .starts_with("invalid args `table` for command `set_table_data`: "))
        << bad;
  }
  EXPECT_EQ(err("set_table_data", R"({"blockId":")" + table + R"("})"),
            "invalid args `table` for command `set_table_data`: command set_table_data missing required key table");
  EXPECT_EQ(err("set_table_data", R"({"blockId":")" + text + R"(","table":{}})"),
            "Failed to save table: That block is not a table.");
  EXPECT_EQ(err("get_table_data", R"({"blockId":"none"})"), "Failed to read table: That table no longer exists.");
}

TEST_F(TableLibraryBulkCommands, LibraryBooks) {
  EXPECT_EQ(call("list_library_books"), R"({"ok":[]})");
  const json::Value book = ok("add_library_book", R"({"book":{"id":"b1","title":"  ","author":"A","file_type":"txt",)"
                                                  R"("color":"#fff","chapters":[["One","text",1]],"created_at":"2024-01-01T00:00:00+00:00"}})");
  EXPECT_EQ(text_of(book, "title"), "Untitled book");
  EXPECT_TRUE(err("add_library_book", R"({"book":{"id":"b2"}})")
                  .starts_with("invalid args `book` for command `add_library_book`: "));
  EXPECT_EQ(ok("list_library_books").as_array().size(), 1u);
  EXPECT_EQ(call("delete_library_book", R"({"id":"b1"})"), R"({"ok":true})");
  EXPECT_EQ(call("delete_library_book", R"({"id":"b1"})"), R"({"ok":false})");
  EXPECT_EQ(err("delete_library_book", R"({"id":"   "})"), "A book needs an id.");
}

TEST_F(TableLibraryBulkCommands, BulkMovesTagsAndTrashes) {
  const std::string a = new_note("A");
  const std::string b = new_note("B");
  const std::string ids = R"(["  )" + a + R"(",")" + b + R"(","none"])";
  EXPECT_EQ(call("bulk_tag_documents", R"({"ids":)" + ids + R"(,"tag":"##work","add":true})"), R"({"ok":2})");
  EXPECT_EQ(call("bulk_tag_documents", R"({"ids":)" + ids + R"(,"tag":"work","add":true})"), R"({"ok":0})");
  EXPECT_EQ(err("bulk_tag_documents", R"({"ids":)" + ids + R"(,"tag":"#","add":true})"),
            "Failed to update tags: Type a tag first.");
  EXPECT_EQ(err("bulk_move_documents", R"({"ids":[]})"), "Failed to move notes: Select at least one note first.");
  EXPECT_EQ(call("bulk_move_documents", R"({"ids":)" + ids + R"(,"folderId":null})"), R"({"ok":2})");
  EXPECT_EQ(err("bulk_trash_documents", R"({"ids":[" "]})"), "Failed to trash notes: Select at least one note first.");
  EXPECT_EQ(call("bulk_trash_documents", R"({"ids":)" + ids + "}"), R"({"ok":2})");
  EXPECT_EQ(err("bulk_trash_documents", R"({"ids":"x"})"),
            "invalid args `ids` for command `bulk_trash_documents`: invalid type: string \"x\", expected a sequence");
}

}  // namespace
}  // namespace app

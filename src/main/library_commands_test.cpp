/*
 * Calls the library commands by name with JSON arguments and checks the answers, error wording
 * included, against the fixture's database.
 */
#include "testing/command_test_fixture.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::run_sql;

class LibraryCommands : public CommandTest {};

TEST_F(LibraryCommands, LibraryBooks) {
  EXPECT_EQ(call("list_library_books"), R"({"ok":[]})");
  // The blank title is there to show that a placeholder is stored in its place.
  const json::Value book = ok(
      "add_library_book", R"({"book":{"id":"b1","title":"  ","author":"A","file_type":"txt",)"
                          R"("color":"#fff","chapters":[["One","text",1]],"created_at":"2024-01-01T00:00:00+00:00"}})");
  EXPECT_EQ(text_of(book, "title"), "Untitled book");
  EXPECT_TRUE(err("add_library_book", R"({"book":{"id":"b2"}})")
                  .starts_with("invalid args `book` for command `add_library_book`: "));
  // Still one book: the refused `b2` left nothing behind.
  EXPECT_EQ(ok("list_library_books").as_array().size(), 1u);
  EXPECT_EQ(call("delete_library_book", R"({"id":"b1"})"), R"({"ok":true})");
  // Deleting an id that is already gone answers false, while a blank id is an error.
  EXPECT_EQ(call("delete_library_book", R"({"id":"b1"})"), R"({"ok":false})");
  EXPECT_EQ(err("delete_library_book", R"({"id":"   "})"), "A book needs an id.");
}

TEST_F(LibraryCommands, AnUnreadableLibraryAnswersTheLoadPhrase) {
  // Without its table the query itself fails, so the answer shows the prefix followed by the
  // database's own message.
  run_sql(db(), "DROP TABLE library_books");
  EXPECT_EQ(err("list_library_books"), "Failed to load the library: no such table: library_books");
}

}  // namespace
}  // namespace app

/*
 * Drives the bulk move, tag and trash commands through the command fixture and compares whole
 * answers, so the argument reading, the phrase in front and the operation's own message are tested
 * together. BulkCommands makes its own notes and follows them through tagging, moving and
 * trashing. BulkOperations starts from prepared notes, builds the argument text with small helpers
 * and compares a snapshot of the database from before the calls with one from after, which shows
 * that a refused or failed call changed nothing.
 */
#include "testing/bulk_test_notes.h"
#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "testing/failing_writes.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::count;
using testing_support::fail_writes;
using testing_support::run_sql;

class BulkCommands : public CommandTest {};

TEST_F(BulkCommands, BulkMovesTagsAndTrashes) {
  const std::string a = new_note("A");
  const std::string b = new_note("B");
  // The first id carries two leading spaces and the last one names no note. The counts of 2 below
  // therefore show that ids are trimmed and unknown ones passed over.
  const std::string ids = R"(["  )" + a + R"(",")" + b + R"(","none"])";
  EXPECT_EQ(call("bulk_tag_documents", R"({"ids":)" + ids + R"(,"tag":"##work","add":true})"), R"({"ok":2})");
  // Answers 0 because "##work" was stored as "work" by the call before: both notes already have
  // the tag, and only changed notes are counted.
  EXPECT_EQ(call("bulk_tag_documents", R"({"ids":)" + ids + R"(,"tag":"work","add":true})"), R"({"ok":0})");
  EXPECT_EQ(err("bulk_tag_documents", R"({"ids":)" + ids + R"(,"tag":"#","add":true})"),
            "Failed to update tags: Type a tag first.");
  EXPECT_EQ(err("bulk_move_documents", R"({"ids":[]})"), "Failed to move notes: Select at least one note first.");
  EXPECT_EQ(call("bulk_move_documents", R"({"ids":)" + ids + R"(,"folderId":null})"), R"({"ok":2})");
  // A list of blank ids counts as empty, so it gets the same message as no ids at all.
  EXPECT_EQ(err("bulk_trash_documents", R"({"ids":[" "]})"), "Failed to trash notes: Select at least one note first.");
  EXPECT_EQ(call("bulk_trash_documents", R"({"ids":)" + ids + "}"), R"({"ok":2})");
  // The wrong type is caught while the argument is read, before the operation runs, so the message
  // names the argument and has no "Failed to trash notes: " in front.
  EXPECT_EQ(err("bulk_trash_documents", R"({"ids":"x"})"),
            "invalid args `ids` for command `bulk_trash_documents`: invalid type: string \"x\", expected a sequence");
}

// The bulk operations' own tests are beside them (database/bulk); these show
// each command's phrase in front of the operation's message.
class BulkOperations : public CommandTest {
 protected:
  // GoogleTest builds the fixture anew for each test, so the notes are added before every test
  // body.
  BulkOperations() { db::test_support::add_bulk_notes(*state_->db); }
  std::string snapshot() { return db::test_support::bulk_snapshot(*state_->db); }
  static std::string ids(const std::vector<std::string>& list) { return json::string_list_text(list); }
  // Writes the value as a quoted, escaped JSON string, so a message that itself holds quotes can
  // be put into an envelope.
  static std::string text(const std::string& value) {
    std::string out;
    json::write_string(out, value);
    return out;
  }
  std::string trash(const std::vector<std::string>& list) {
    return call("bulk_trash_documents", R"({"ids":)" + ids(list) + "}");
  }
  // No folder is sent as a bare null and a folder as a quoted string, which keeps "out of any
  // folder" apart from a folder id that does not exist.
  std::string move(const std::vector<std::string>& list, const std::optional<std::string>& folder) {
    return call("bulk_move_documents",
                R"({"ids":)" + ids(list) + R"(,"folderId":)" + (folder ? text(*folder) : "null") + "}");
  }
  std::string tag(const std::vector<std::string>& list, const std::string& tag, bool add) {
    return call("bulk_tag_documents",
                R"({"ids":)" + ids(list) + R"(,"tag":)" + text(tag) + R"(,"add":)" + (add ? "true" : "false") + "}");
  }
  // Builds the whole error envelope, so a comparison covers the full answer and not only its
  // message.
  static std::string failure(const std::string& message) { return R"({"err":)" + text(message) + "}"; }
};

TEST_F(BulkOperations, ChecksComeFirstBehindEachPrefix) {
  std::vector<std::string> too_many;
  // Makes n0 to n500, which is 501 ids and one more than the 500 allowed.
  for (int i = 0; i < 501; ++i) too_many.push_back("n" + std::to_string(i));
  struct Case {
    std::string name;
    std::string answer;
    std::string error;
  };
  // Has to be taken before the list of cases, because the calls run while that list is built; the
  // loop after it only compares their answers.
  const std::string before = snapshot();
  // Cases with two mistakes fix the order of the checks: no ids together with the folder "nope" is
  // answered about the ids. The tag of 51 characters is sent with add false, so the length limit
  // holds for removing a tag too.
  const std::vector<Case> cases = {
      {"trash, blanks", trash({" ", ""}), "Failed to trash notes: Select at least one note first."},
      {"trash, 501", trash(too_many), "Failed to trash notes: That is too many notes at once (500 max)."},
      {"move, none", move({}, std::nullopt), "Failed to move notes: Select at least one note first."},
      {"move, ids before folder", move({}, "nope"), "Failed to move notes: Select at least one note first."},
      {"move, missing folder", move({"a"}, "nope"), "Failed to move notes: That folder no longer exists."},
      {"move, folder id not trimmed", move({"a"}, " f1"), "Failed to move notes: That folder no longer exists."},
      {"tag, none", tag({}, "x", true), "Failed to update tags: Select at least one note first."},
      {"tag, ids before tag", tag({}, "#", true), "Failed to update tags: Select at least one note first."},
      {"tag, hash only", tag({"a"}, "#", true), "Failed to update tags: Type a tag first."},
      {"tag, too long", tag({"a"}, std::string(51, 'x'), false),
       "Failed to update tags: That tag is too long (50 characters max)."},
      {"tag, comma", tag({"a"}, "a,b", true), "Failed to update tags: A tag cannot contain a comma."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.answer, failure(c.error)) << c.name;
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BulkOperations, AFailedUpdateRollsTheWholeCallBack) {
  // The second note a call writes refuses its update, whichever order the
  // notes come in: the first one written must be rolled back.
  run_sql(db(), "UPDATE documents SET tags = '[\"work\"]' WHERE id = 'a'");
  // The trigger notes each updated row in touched, inside the same transaction as the update. A
  // rollback therefore empties touched again along with undoing the notes.
  run_sql(db(),
          "CREATE TABLE touched (id TEXT);"
          "CREATE TRIGGER count_writes AFTER UPDATE ON documents BEGIN INSERT INTO touched VALUES (NEW.id); END;");
  // While touched is empty the condition is false and the first update passes; that update adds a
  // row, the count becomes 1 and the second update is refused.
  fail_writes(db(), "documents", "UPDATE", "(SELECT count(*) FROM touched) >= 1", "refused");
  const std::string before = snapshot();
  struct Case {
    std::string name;
    std::string answer;
    std::string error;
  };
  // The four calls run one after the other while this list is built. Each depends on the rollback
  // before it: a row left in touched would refuse its very first write, and the case would no
  // longer show a written note being undone.
  const std::vector<Case> cases = {
      {"move", move({"a", "b", "c"}, "f1"), "Failed to move notes: Failed to move the notes: refused"},
      {"trash", trash({"a", "b", "c"}), "Failed to trash notes: Failed to move the notes to the trash: refused"},
      {"add", tag({"a", "b", "c"}, "new", true), "Failed to update tags: Failed to add the tag: refused"},
      {"remove", tag({"a", "b", "c"}, "work", false), "Failed to update tags: Failed to remove the tag: refused"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.answer, failure(c.error)) << c.name;
    EXPECT_EQ(snapshot(), before) << c.name;
    EXPECT_EQ(count(db(), "SELECT count(*) FROM touched"), 0) << c.name;  // the first write was undone with the rest
  }
  // The connection is usable afterwards: no transaction was left open.
  run_sql(db(), "DROP TRIGGER injected_UPDATE_documents");
  // Only the refusing trigger was dropped. The counting one still runs, but nothing reads its
  // count any more, so the note is trashed and counted.
  EXPECT_EQ(trash({"c"}), R"({"ok":1})");
}

TEST_F(BulkOperations, AnUnreadableTagsValueFailsTheTagging) {
  // Only a note that cannot be found is passed over; a row whose tags cannot
  // be read stops the call, and the notes already written are rolled back.
  run_sql(db(), "UPDATE documents SET tags = X'5B5D' WHERE id = 'c'");
  const std::string before = snapshot();
  // An X'...' literal is stored as a blob, so the read fails on the column's type before any JSON
  // is parsed. The message carries the command's phrase, the operation's phrase and the cause, in
  // that order.
  EXPECT_EQ(tag({"a", "b", "c"}, "new", true),
            failure("Failed to update tags: Failed to add the tag: Invalid column type Blob at index: 0, name: tags"));
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace app

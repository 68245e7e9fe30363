#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/outcome.h"
#include "database/bulk/bulk_commands.h"
#include "testing/temp_dir.h"

namespace db {
namespace {

using Ids = std::vector<std::string>;
using Tags = std::vector<std::string>;

constexpr const char* kEarlier = "2026-01-01T00:00:00+00:00";

class BulkOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    add_note("a", {});
    add_note("b", {"Work"});
    add_note("c", {"home", "work", "home"});
    add_note("t", {});
    ASSERT_TRUE(f->trash_document("t"));
    run("UPDATE documents SET deleted_at = '2026-02-02T00:00:00+00:00', updated_at = '2026-02-02T00:00:00+00:00' "
        "WHERE id = 't'");
    run("INSERT INTO folders (id, name, created_at) VALUES ('f1', 'Folder', '2026-01-01T00:00:00+00:00')");
  }

  void add_note(const std::string& id, const Tags& tags) {
    Document note;
    note.id = id;
    note.title = "Note " + id;
    note.tags = tags;
    note.created_at = note.updated_at = kEarlier;
    ASSERT_TRUE(f->insert_document(note));
  }

  void run(const std::string& sql) {
    auto done = f->locked([&](Connection& conn) { return conn.execute_batch(sql); });
    ASSERT_TRUE(done) << done.error().text();
  }

  Document note(const std::string& id) {
    auto found = f->get_document(id);
    EXPECT_TRUE(found && *found) << id;
    return found && *found ? **found : Document{};
  }

  // Every note's row as text, to show that a failed call changed nothing.
  std::string snapshot() {
    auto rows = f->locked([](Connection& conn) {
      return conn.query(
          "SELECT id || '|' || ifnull(folder_id, '-') || '|' || quote(tags) || '|' || updated_at || '|' || "
          "ifnull(deleted_at, '-') FROM documents ORDER BY id",
          {}, [](const Row& row) { return row.text(0); });
    });
    EXPECT_TRUE(rows);
    std::string out;
    for (const auto& row : *rows) out += row + "\n";
    return out;
  }

  testing_support::FreshDatabase f;
};

TEST_F(BulkOperations, ChecksComeFirstBehindEachPrefix) {
  Ids too_many;
  for (int i = 0; i < 501; ++i) too_many.push_back("n" + std::to_string(i));
  struct Case {
    std::string name;
    ov::Outcome<std::int64_t> answer;
    std::string error;
  };
  const std::string before = snapshot();
  const std::vector<Case> cases = {
      {"trash, blanks", trash_documents_in_bulk(*f, {" ", ""}),
       "Failed to trash notes: Select at least one note first."},
      {"trash, 501", trash_documents_in_bulk(*f, too_many),
       "Failed to trash notes: That is too many notes at once (500 max)."},
      {"move, none", move_documents_in_bulk(*f, {}, std::nullopt),
       "Failed to move notes: Select at least one note first."},
      {"move, ids before folder", move_documents_in_bulk(*f, {}, std::string("nope")),
       "Failed to move notes: Select at least one note first."},
      {"move, missing folder", move_documents_in_bulk(*f, {"a"}, std::string("nope")),
       "Failed to move notes: That folder no longer exists."},
      {"move, folder id not trimmed", move_documents_in_bulk(*f, {"a"}, std::string(" f1")),
       "Failed to move notes: That folder no longer exists."},
      {"tag, none", tag_documents_in_bulk(*f, {}, "x", true), "Failed to update tags: Select at least one note first."},
      {"tag, ids before tag", tag_documents_in_bulk(*f, {}, "#", true),
       "Failed to update tags: Select at least one note first."},
      {"tag, hash only", tag_documents_in_bulk(*f, {"a"}, "#", true), "Failed to update tags: Type a tag first."},
      {"tag, too long", tag_documents_in_bulk(*f, {"a"}, std::string(51, 'x'), false),
       "Failed to update tags: That tag is too long (50 characters max)."},
      {"tag, comma", tag_documents_in_bulk(*f, {"a"}, "a,b", true), "Failed to update tags: A tag cannot contain a comma."},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.answer) << c.name;
    EXPECT_EQ(c.answer.error(), c.error) << c.name;
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BulkOperations, MoveCountsLiveNotesOnly) {
  auto moved = move_documents_in_bulk(*f, {"a", " a", "t", "ghost", "b"}, std::string("f1"));
  ASSERT_TRUE(moved) << moved.error();
  EXPECT_EQ(*moved, 2);
  EXPECT_EQ(note("a").folder_id, "f1");
  EXPECT_EQ(note("b").folder_id, "f1");
  EXPECT_EQ(note("a").updated_at, note("b").updated_at);  // one time for all
  EXPECT_NE(note("a").updated_at, kEarlier);
  EXPECT_EQ(note("t").folder_id, std::nullopt);  // the trashed note keeps its folder
  EXPECT_EQ(note("c").updated_at, kEarlier);

  // To the root: every live selected note, those already there included.
  auto rooted = move_documents_in_bulk(*f, {"a", "c"}, std::nullopt);
  ASSERT_TRUE(rooted);
  EXPECT_EQ(*rooted, 2);
  EXPECT_EQ(note("a").folder_id, std::nullopt);
  EXPECT_NE(note("c").updated_at, kEarlier);

  // Only notes that do not count.
  EXPECT_EQ(move_documents_in_bulk(*f, {"t", "ghost"}, std::nullopt), 0);
}

TEST_F(BulkOperations, TrashStampsOneTimeAndKeepsEarlierTrash) {
  auto trashed = trash_documents_in_bulk(*f, {"a", "b", "t", "ghost"});
  ASSERT_TRUE(trashed) << trashed.error();
  EXPECT_EQ(*trashed, 2);
  const Document a = note("a");
  ASSERT_TRUE(a.deleted_at);
  EXPECT_EQ(*a.deleted_at, a.updated_at);
  EXPECT_EQ(note("b").deleted_at, a.deleted_at);
  EXPECT_EQ(note("t").deleted_at, "2026-02-02T00:00:00+00:00");
  EXPECT_EQ(note("c").deleted_at, std::nullopt);
}

TEST_F(BulkOperations, AddingATag) {
  run("UPDATE documents SET tags = 'not json' WHERE id = 'a'");
  auto added = tag_documents_in_bulk(*f, {"a", "b", "c", "t"}, "  ##work ", true);
  ASSERT_TRUE(added) << added.error();
  EXPECT_EQ(*added, 2);  // c holds "work" exactly already; t is in the trash
  EXPECT_EQ(note("a").tags, (Tags{"work"}));          // unreadable tags read as none
  EXPECT_EQ(note("b").tags, (Tags{"Work", "work"}));  // another letter case is another tag
  EXPECT_EQ(note("c").tags, (Tags{"home", "work", "home"}));
  EXPECT_EQ(note("c").updated_at, kEarlier);  // unchanged, uncounted
  EXPECT_NE(note("b").updated_at, kEarlier);
  EXPECT_EQ(note("t").tags, Tags{});
}

TEST_F(BulkOperations, RemovingATag) {
  run("UPDATE documents SET tags = '{\"not\":\"a list\"}' WHERE id = 'a'");
  auto removed = tag_documents_in_bulk(*f, {"a", "b", "c"}, "home", false);
  ASSERT_TRUE(removed) << removed.error();
  EXPECT_EQ(*removed, 1);
  EXPECT_EQ(note("c").tags, (Tags{"work"}));  // every exactly equal entry
  EXPECT_EQ(note("b").tags, (Tags{"Work"}));
  EXPECT_EQ(note("b").updated_at, kEarlier);
  auto stored_a = f->locked([](Connection& conn) {
    return conn.query_one("SELECT tags FROM documents WHERE id = 'a'", {}, [](const Row& row) { return row.text(0); });
  });
  EXPECT_EQ(stored_a, "{\"not\":\"a list\"}");  // nothing to remove: not rewritten

  auto case_differs = tag_documents_in_bulk(*f, {"b"}, "work", false);
  EXPECT_EQ(case_differs, 0);
}

TEST_F(BulkOperations, AFailedUpdateRollsTheWholeCallBack) {
  // The second note a call writes refuses its update, whichever order the
  // notes come in: the first one written must be rolled back.
  run("UPDATE documents SET tags = '[\"work\"]' WHERE id = 'a'");
  run("CREATE TABLE touched (id TEXT);"
      "CREATE TRIGGER count_writes AFTER UPDATE ON documents BEGIN INSERT INTO touched VALUES (NEW.id); END;"
      "CREATE TRIGGER refuse_second BEFORE UPDATE ON documents WHEN (SELECT count(*) FROM touched) >= 1 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const std::string before = snapshot();
  struct Case {
    std::string name;
    ov::Outcome<std::int64_t> answer;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"move", move_documents_in_bulk(*f, {"a", "b", "c"}, std::string("f1")),
       "Failed to move notes: Failed to move the notes: refused"},
      {"trash", trash_documents_in_bulk(*f, {"a", "b", "c"}),
       "Failed to trash notes: Failed to move the notes to the trash: refused"},
      {"add", tag_documents_in_bulk(*f, {"a", "b", "c"}, "new", true),
       "Failed to update tags: Failed to add the tag: refused"},
      {"remove", tag_documents_in_bulk(*f, {"a", "b", "c"}, "work", false),
       "Failed to update tags: Failed to remove the tag: refused"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.answer) << c.name;
    EXPECT_EQ(c.answer.error(), c.error) << c.name;
    EXPECT_EQ(snapshot(), before) << c.name;
    auto writes = f->locked([](Connection& conn) {
      return conn.query_one("SELECT count(*) FROM touched", {}, [](const Row& row) { return row.int64(0); });
    });
    EXPECT_EQ(writes, 0) << c.name;  // the first write was undone with the rest
  }
  // The connection is usable afterwards: no transaction was left open.
  run("DROP TRIGGER refuse_second");
  EXPECT_EQ(trash_documents_in_bulk(*f, {"c"}), 1);
}

TEST_F(BulkOperations, AnUnreadableTagsValueFailsTheTagging) {
  // Only a note that cannot be found is passed over; a row whose tags cannot
  // be read stops the call, and the notes already written are rolled back.
  run("UPDATE documents SET tags = X'5B5D' WHERE id = 'c'");
  const std::string before = snapshot();
  auto added = tag_documents_in_bulk(*f, {"a", "b", "c"}, "new", true);
  ASSERT_FALSE(added);
  EXPECT_EQ(added.error(), "Failed to update tags: Failed to add the tag: Invalid column type Blob at index: 0, name: tags");
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace db

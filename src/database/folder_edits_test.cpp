/*
 * Runs folder creation, listing, deletion and the filing of notes against a real database, so
 * foreign keys and triggers take part in the results. The fixture's helpers set up folders and
 * notes and read back the names on one level. Notes start with a fixed old time, which lets a test
 * tell from updated_at whether a move wrote to the row.
 */
#include "database/folder_edits.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "json/list_writer.h"
#include "testing/temp_dir.h"
#include "text/clock.h"

namespace db {
namespace {

// Lies well before any time the clock gives during a run, so finding it unchanged shows that a
// note was not stamped.
constexpr const char* kOld = "2020-01-01T00:00:00+00:00";

class Folders : public ::testing::Test {
 protected:
  // A failed creation is recorded and the test goes on with an empty Folder, because gtest's
  // ASSERT macros can't be used in a function that returns a value.
  Folder folder(std::string name, std::optional<std::string> parent = std::nullopt) {
    auto created = create_folder_record(*f, std::move(name), std::move(parent), std::nullopt, std::nullopt);
    EXPECT_TRUE(created) << created.error();
    return created.value_or(Folder{});
  }
  // The ASSERT here leaves this helper and not the calling test, which would carry on without the
  // note.
  void note(const std::string& id, std::optional<std::string> folder_id = std::nullopt) {
    Document d;
    d.id = id;
    d.title = id;
    d.folder_id = std::move(folder_id);
    d.created_at = d.updated_at = kOld;
    ASSERT_TRUE(f->insert_document(d));
  }
  std::vector<std::string> names(const std::optional<std::string>& parent) {
    auto listed = f->list_folders(parent);
    EXPECT_TRUE(listed) << listed.error().text();
    std::vector<std::string> out;
    for (const auto& folder : listed.value_or(std::vector<Folder>{})) out.push_back(folder.name);
    // The listing query has no ORDER BY, so the names are sorted to make the comparisons
    // independent of row order.
    std::sort(out.begin(), out.end());
    return out;
  }
  testing_support::FreshDatabase f;
};

TEST_F(Folders, CreateStoresTheArgumentsAsGiven) {
  // Taken before the call, as the lower bound for the record's creation time.
  const auto before = text::now();
  auto created = create_folder_record(*f, "", std::nullopt, "star", std::nullopt);
  ASSERT_TRUE(created) << created.error();
  EXPECT_EQ(created->name, "");
  EXPECT_EQ(created->icon, "star");
  // A UUID in text form has 36 characters, and index 14 opens its third group (8 digits, hyphen, 4
  // digits, hyphen), where the version digit stands.
  EXPECT_EQ(created->id.size(), 36u);
  EXPECT_EQ(created->id[14], '4');
  auto at = text::parse_rfc3339(created->created_at);
  ASSERT_TRUE(at);
  EXPECT_GE(*at, before);
  EXPECT_TRUE(created->created_at.ends_with("+00:00"));

  auto stored = f->list_folders(std::nullopt);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 1u);
  // The defaulted comparison covers the whole record, so this shows that the answered folder and
  // the stored row agree in every field.
  EXPECT_EQ(stored->front(), *created);
  EXPECT_EQ(json::record_text(*created),
            R"({"id":")" + created->id + R"(","name":"","parent_id":null,"icon":"star","color":null,"created_at":")" +
                created->created_at + R"("})");

  auto padded = create_folder_record(*f, "  spaced  ", created->id, std::nullopt, "#123");
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->name, "  spaced  ");
  EXPECT_EQ(padded->parent_id, created->id);
  EXPECT_NE(padded->id, created->id);
}

TEST_F(Folders, CreateUnderAParentThatDoesNotExistFails) {
  // The empty text is a value and not NULL, so the foreign key checks it like any other id and
  // refuses it.
  for (const char* parent : {"nowhere", ""}) {
    auto created = create_folder_record(*f, "x", std::string(parent), std::nullopt, std::nullopt);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error(), "Failed to create folder: FOREIGN KEY constraint failed");
  }
  EXPECT_TRUE(names(std::nullopt).empty());
}

TEST_F(Folders, ListAnswersOneLevel) {
  const Folder a = folder("A");
  folder("B");
  const Folder a1 = folder("A1", a.id);
  folder("A2", a.id);
  folder("A1x", a1.id);
  EXPECT_EQ(names(std::nullopt), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(a.id), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(names(a1.id), (std::vector<std::string>{"A1x"}));
  // An empty parent id is still a present one: it is compared with parent_id and finds no rows,
  // where nullopt would list the top level.
  EXPECT_TRUE(names(std::string()).empty());
  EXPECT_TRUE(names(std::string("unknown")).empty());
}

TEST_F(Folders, DeleteAfterTheNoteMovedOut) {
  const Folder box = folder("Box");
  note("n1", box.id);
  // The note still refers to the folder, so the delete is refused until the note has moved out.
  EXPECT_FALSE(f->delete_folder(box.id));
  ASSERT_TRUE(f->move_document("n1", std::nullopt));
  EXPECT_TRUE(f->delete_folder(box.id));
}

TEST_F(Folders, MoveFilesTheNoteAndStampsIt) {
  const Folder box = folder("Box");
  note("n1");
  ASSERT_TRUE(f->move_document("n1", box.id));
  auto moved = f->get_document("n1");
  // The lookup can fail, or succeed without finding a note, so both layers are checked before the
  // note is read.
  ASSERT_TRUE(moved && *moved);
  EXPECT_EQ((*moved)->folder_id, box.id);
  EXPECT_NE((*moved)->updated_at, kOld);
  EXPECT_TRUE(text::parse_rfc3339((*moved)->updated_at));

  // Puts the old time back, since the first move has already replaced it and the second move's
  // stamp could not be told apart otherwise.
  ASSERT_TRUE(f->locked([](Connection& conn) { return conn.run("UPDATE documents SET updated_at = ?1", {kOld}); }));
  ASSERT_TRUE(f->move_document("n1", std::nullopt));
  moved = f->get_document("n1");
  ASSERT_TRUE(moved && *moved);
  EXPECT_EQ((*moved)->folder_id, std::nullopt);
  EXPECT_NE((*moved)->updated_at, kOld);
}

TEST_F(Folders, MoveToAFolderThatDoesNotExistChangesNothing) {
  const Folder box = folder("Box");
  note("n1", box.id);
  // The folder is looked up before the UPDATE runs, so a refused move leaves both the folder and
  // updated_at as they were.
  for (const char* target : {"gone", ""}) {
    auto moved = f->move_document("n1", std::string(target));
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error(), "That folder no longer exists.");
  }
  auto kept = f->get_document("n1");
  ASSERT_TRUE(kept && *kept);
  EXPECT_EQ((*kept)->folder_id, box.id);
  EXPECT_EQ((*kept)->updated_at, kOld);
}

TEST_F(Folders, MoveOfAnUnknownNoteIsNoErrorAndATrashedNoteMoves) {
  const Folder box = folder("Box");
  // An UPDATE that matches no row is a success in SQL, so the move of an unknown note reports
  // nothing.
  EXPECT_TRUE(f->move_document("nobody", box.id));
  note("n1");
  ASSERT_TRUE(f->trash_document("n1"));
  ASSERT_TRUE(f->move_document("n1", box.id));
  auto moved = f->get_document("n1");
  ASSERT_TRUE(moved && *moved);
  EXPECT_EQ((*moved)->folder_id, box.id);
  // Filing touches folder_id and updated_at alone, so the note stays in the trash after the move.
  EXPECT_TRUE((*moved)->deleted_at);
}

TEST_F(Folders, MoveReportsFailedLookUpsAndWrites) {
  note("n1");
  // A trigger that refuses every change of a note's folder stands in for a
  // failing write.
  ASSERT_TRUE(f->locked([](Connection& conn) {
    return conn.execute_batch(
        "CREATE TRIGGER refuse_move BEFORE UPDATE OF folder_id ON documents BEGIN SELECT RAISE(ABORT, 'no moving'); END");
  }));
  // UPDATE OF fires when the statement sets the column, even to the value it already has, so
  // moving an unfiled note to no folder is enough. It also skips the folder lookup, leaving the
  // write as the step that fails.
  auto moved = f->move_document("n1", std::nullopt);
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error(), "Failed to move document: no moving");

  ASSERT_TRUE(f->locked([](Connection& conn) { return conn.execute_batch("ALTER TABLE folders RENAME TO folders_away"); }));
  // A folder id must be given here, because the lookup is skipped without one. It fails on the
  // renamed table before the UPDATE, so the trigger's message does not appear.
  moved = f->move_document("n1", std::string("any"));
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error(), "Failed to look up folder: no such table: folders");
}

}  // namespace
}  // namespace db

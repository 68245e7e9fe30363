/*
 * Checks the note, block and settings calls of the database against real SQL rows. Every fixture
 * test works on its own FreshDatabase, since gtest builds a new fixture object per test, so ids
 * such as "a" can be reused freely. Rows are mostly written and read back through the same public
 * calls. Raw SQL steps in for tables these tests have no call for, and for stored states that the
 * calls would not produce on demand, such as a fixed trash time or a malformed alias list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "database/database.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace db {
namespace {

using testing_support::count;
using testing_support::FreshDatabase;
using testing_support::ids;
using testing_support::note;
using testing_support::run_sql;

class NoteStore : public ::testing::Test {
 protected:
  // With no parent given, ?2 is bound to NULL and the folder has no parent. All folders share the
  // name 'F', so tests tell them apart by id alone.
  void add_folder(std::string_view id, const Param& parent = nullptr) {
    run_sql(*f, "INSERT INTO folders (id, name, parent_id, created_at) VALUES (?1, 'F', ?2, 't')", {id, parent});
  }
  FreshDatabase f;
};

// An unknown id is a successful result that holds nothing, not an error, which is why value() can
// be called on it.
TEST_F(NoteStore, GetFindsLiveAndTrashedButUnknownIsNone) {
  ASSERT_TRUE(f->insert_document(note("a", "A")));
  ASSERT_TRUE(f->trash_document("a"));
  auto trashed = f->get_document("a").value();
  ASSERT_TRUE(trashed);
  EXPECT_TRUE(trashed->deleted_at);
  EXPECT_EQ(f->get_document("nope").value(), std::nullopt);
}

// f2 lies inside f1, yet listing f1 gives only "in-f1": the filter compares folder_id itself and
// does not descend into subfolders. Of the five notes, "gone" is trashed, which leaves four in the
// full list.
TEST_F(NoteStore, ListsLeaveOutTheTrashAndFilterByFolder) {
  add_folder("f1");
  add_folder("f2", "f1");
  auto in = [](Document d, std::string folder) {
    d.folder_id = std::move(folder);
    return d;
  };
  ASSERT_TRUE(f->insert_document(note("root-old", "R", "2026-01-01T00:00:00+00:00")));
  ASSERT_TRUE(f->insert_document(note("root-new", "R", "2026-03-01T00:00:00+00:00")));
  ASSERT_TRUE(f->insert_document(in(note("in-f1", "F", "2026-02-01T00:00:00+00:00"), "f1")));
  ASSERT_TRUE(f->insert_document(in(note("in-f2", "G"), "f2")));
  ASSERT_TRUE(f->insert_document(in(note("gone", "X"), "f1")));
  ASSERT_TRUE(f->trash_document("gone"));

  auto all = f->list_documents(std::nullopt).value();
  EXPECT_EQ(all.size(), 4u);
  EXPECT_EQ(std::ranges::count(ids(all), "gone"), 0);
  EXPECT_EQ(ids(f->list_documents("f1").value()), std::vector<std::string>{"in-f1"});
  EXPECT_TRUE(f->list_documents("unknown").value().empty());
  // An empty string is still a folder id, so it filters and matches no note here. Only nullopt
  // lifts the filter.
  EXPECT_TRUE(f->list_documents("").value().empty());
  // newest first among the root notes
  auto root = ids(all);
  // Only the order of these two is compared, because "in-f2" is built without a time of its own.
  EXPECT_LT(std::ranges::find(root, "root-new") - root.begin(), std::ranges::find(root, "root-old") - root.begin());
}

TEST_F(NoteStore, TrashKeepsTheFirstTimeAndRestoreTouches) {
  ASSERT_TRUE(f->insert_document(note("a", "A")));
  ASSERT_TRUE(f->trash_document("a"));
  const auto first = f->get_document("a").value()->deleted_at;
  // Replaces the stored time with a marker that the clock can't produce. If the second trash call
  // wrote again, the marker would be lost, even when both calls read the same time.
  run_sql(*f, "UPDATE documents SET deleted_at = 'first' WHERE id = 'a'");
  // The update only matches rows whose deleted_at is NULL, so trashing again changes no row and
  // still succeeds.
  ASSERT_TRUE(f->trash_document("a"));
  EXPECT_EQ(f->get_document("a").value()->deleted_at, std::optional<std::string>("first"));
  EXPECT_TRUE(first);

  ASSERT_TRUE(f->insert_document(note("live", "L")));
  // Restoring has no such condition: it moves updated_at even on a note that was never in the
  // trash.
  ASSERT_TRUE(f->restore_document("live"));
  EXPECT_NE(f->get_document("live").value()->updated_at, "2026-01-01T00:00:00+00:00");
  ASSERT_TRUE(f->restore_document("a"));
  EXPECT_FALSE(f->get_document("a").value()->deleted_at);
}

TEST_F(NoteStore, EmptyTrashCountsNotesAndListsTrashNewestFirst) {
  EXPECT_EQ(f->empty_trash().value(), 0u);
  for (const char* id : {"a", "b", "c", "keep"}) ASSERT_TRUE(f->insert_document(note(id, id)));
  for (const char* id : {"a", "b", "c"}) ASSERT_TRUE(f->trash_document(id));
  // Sets distinct trash times, as three quick calls might read the same one. The CASE gives a the
  // 2nd, b the 3rd and c the 1st, so newest first is b, a, c. The WHERE clause leaves "keep" live.
  run_sql(*f,
          "UPDATE documents SET deleted_at = '2026-01-0' || CASE id WHEN 'a' THEN '2' WHEN 'b' "
          "THEN '3' ELSE '1' END WHERE deleted_at IS NOT NULL");
  EXPECT_EQ(ids(f->list_trashed_documents().value()), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(f->empty_trash().value(), 3u);
  EXPECT_TRUE(f->list_trashed_documents().value().empty());
  EXPECT_EQ(ids(f->list_documents(std::nullopt).value()), std::vector<std::string>{"keep"});
}

TEST_F(NoteStore, DeletingANoteCascadesButKeepsActivityAndEmbeddings) {
  ASSERT_TRUE(f->insert_document(note("a", "A")));
  ASSERT_TRUE(f->insert_document(note("b", "B")));
  ASSERT_TRUE(f->insert_block({.id = "blk", .document_id = "a", .block_type = "text"}));
  // Link l1 leaves note a and l2 enters it, so a count of zero links later shows that the deletion
  // follows both ends. The inserts without a column list depend on the column order of their
  // tables.
  run_sql(*f,
          "INSERT INTO tasks (id, title, document_id, created_at) VALUES ('t', 'T', 'a', 'x');"
          "INSERT INTO links VALUES ('l1', 'a', 'b', 'x'), ('l2', 'b', 'a', 'x');"
          "INSERT INTO document_versions (id, document_id, title, fingerprint, created_at) VALUES ('v', 'a', 'A', 'f', "
          "'x');"
          "INSERT INTO writing_activity VALUES ('2026-01-01', 'a');"
          "INSERT INTO note_embeddings VALUES ('a', 0, 'm', 1, x'00', 'c', 'x');");
  ASSERT_TRUE(f->delete_document("a"));
  EXPECT_EQ(count(*f, "SELECT count(*) FROM blocks"), 0);
  EXPECT_EQ(count(*f, "SELECT count(*) FROM tasks"), 0);
  EXPECT_EQ(count(*f, "SELECT count(*) FROM links"), 0);
  EXPECT_EQ(count(*f, "SELECT count(*) FROM document_versions"), 0);
  EXPECT_EQ(count(*f, "SELECT count(*) FROM writing_activity"), 1);
  EXPECT_EQ(count(*f, "SELECT count(*) FROM note_embeddings"), 1);
  EXPECT_TRUE(f->delete_document("a"));  // a missing note changes nothing
}

// The refusals come from SQLite itself, and its message text reaches the caller unchanged.
TEST_F(NoteStore, ForeignKeysAreEnforced) {
  add_folder("f1");
  add_folder("child", "f1");
  Document d = note("a", "A");
  d.folder_id = "missing";
  auto refused = f->insert_document(d);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "FOREIGN KEY constraint failed");

  d.folder_id = "f1";
  ASSERT_TRUE(f->insert_document(d));
  ASSERT_TRUE(f->trash_document("a"));
  // At this point f1 is still named by a trashed note and by the folder "child".
  for (const char* folder : {"f1"}) {
    auto deleted = f->locked([&](Connection& c) { return c.run("DELETE FROM folders WHERE id = ?1", {folder}); });
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.error().message, "FOREIGN KEY constraint failed");
  }
  // The id is taken although its note is in the trash, and a second insert is refused instead of
  // replacing the row.
  auto duplicate = f->insert_document(note("a", "again"));
  ASSERT_FALSE(duplicate);
  EXPECT_EQ(duplicate.error().message, "UNIQUE constraint failed: documents.id");
}

TEST_F(NoteStore, WriteDocumentNeverTouchesCreatedOrTrash) {
  ASSERT_TRUE(f->insert_document(note("a", "A", "2026-01-01T00:00:00+00:00")));
  ASSERT_TRUE(f->trash_document("a"));
  Document changed = *f->get_document("a").value();
  changed.title = "B";
  changed.created_at = "other";
  // Clearing deleted_at here would take the note out of the trash if the write stored that field.
  // The title and properties do change, so a trashed note can still be written.
  changed.deleted_at.reset();
  changed.properties = json::Object{{"k", json::Value("v")}};
  changed.updated_at = "2026-05-05T00:00:00+00:00";
  ASSERT_TRUE(f->write_document(changed));
  auto stored = *f->get_document("a").value();
  EXPECT_EQ(stored.title, "B");
  EXPECT_EQ(stored.created_at, "2026-01-01T00:00:00+00:00");
  EXPECT_TRUE(stored.deleted_at);
  EXPECT_EQ(stored.properties, changed.properties);
}

TEST_F(NoteStore, FindByTitleOrAlias) {
  Document alpha = note("title", "Alpha");
  Document aliased = note("alias", "Other");
  aliased.aliases = {"alpha"};
  Document trashed = note("trashed", "Beta");
  // The note with the alias goes in first, so a search that took the earliest match of either kind
  // would answer "alias" instead of "title".
  ASSERT_TRUE(f->insert_document(aliased));
  ASSERT_TRUE(f->insert_document(alpha));
  ASSERT_TRUE(f->insert_document(trashed));
  ASSERT_TRUE(f->trash_document("trashed"));
  ASSERT_TRUE(f->insert_document(note("bad", "Gamma")));
  // This alias text is not valid JSON. The note must still be found by its title, and lookups that
  // pass over it must not fail.
  run_sql(*f, "UPDATE documents SET aliases = 'oops' WHERE id = 'bad'");
  ASSERT_TRUE(f->insert_document(note("accent", "Éclair")));

  struct Case {
    const char* text;
    std::optional<std::string> expected;
  };
  // Case is folded for ASCII letters only. "ÉCLAIR" finds "Éclair" because É is the same character
  // in both, while "éclair" differs in its first letter and finds nothing. A trashed title and an
  // empty text find nothing either.
  const Case cases[] = {
      {"ALPHA", "title"},     {"alpha", "title"},       {"Beta", std::nullopt}, {"gamma", "bad"},
      {"oops", std::nullopt}, {"éclair", std::nullopt}, {"ÉCLAIR", "accent"},   {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f->find_document_by_title_or_alias(c.text).value(), c.expected) << c.text;
  }
  // With the title match gone, the alias "alpha" answers for "ALPHA", so aliases ignore case too
  // and had only been outranked before.
  ASSERT_TRUE(f->delete_document("title"));
  EXPECT_EQ(f->find_document_by_title_or_alias("ALPHA").value(), std::optional<std::string>("alias"));
}

TEST_F(NoteStore, BlocksComeInPositionThenInsertionOrder) {
  ASSERT_TRUE(f->insert_document(note("a", "A")));
  ASSERT_TRUE(f->insert_document(note("b", "B")));
  // Three blocks share position 1 and go in as z, x, w, the reverse of alphabetical order, so
  // sorting ties by id would give a different result.
  for (auto [id, position] : std::vector<std::pair<const char*, int>>{{"z", 1}, {"y", 0}, {"x", 1}, {"w", 1}}) {
    ASSERT_TRUE(f->insert_block({.id = id, .document_id = "a", .block_type = "text", .position = position}));
  }
  std::vector<std::string> order;
  const auto blocks = f->load_blocks("a").value();
  for (const auto& b : blocks) order.push_back(b.id);
  EXPECT_EQ(order, (std::vector<std::string>{"y", "z", "x", "w"}));
  EXPECT_TRUE(f->load_blocks("unknown").value().empty());

  Block moved = *f->get_block("z").value();
  // The write stores the new content but ignores the changed document_id, so a block can't move to
  // another note this way.
  moved.document_id = "b";
  moved.content = "changed";
  ASSERT_TRUE(f->write_block(moved));
  EXPECT_EQ(f->get_block("z").value()->document_id, "a");
  EXPECT_EQ(f->get_block("z").value()->content, "changed");
}

TEST_F(NoteStore, BlockParentsAreForeignKeys) {
  ASSERT_TRUE(f->insert_document(note("a", "A")));
  ASSERT_TRUE(f->insert_block({.id = "parent", .document_id = "a", .block_type = "toggle"}));
  ASSERT_TRUE(f->insert_block({.id = "child", .document_id = "a", .block_type = "text", .parent_id = "parent"}));
  // Deleting a parent doesn't take its children along: while "child" points at it, the delete is
  // refused and the block stays.
  auto refused = f->delete_block("parent");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "FOREIGN KEY constraint failed");
  EXPECT_TRUE(f->get_block("parent").value());
  auto orphan = f->insert_block({.id = "o", .document_id = "a", .block_type = "text", .parent_id = "missing"});
  ASSERT_FALSE(orphan);
  EXPECT_EQ(orphan.error().message, "FOREIGN KEY constraint failed");
  auto no_note = f->insert_block({.id = "n", .document_id = "missing", .block_type = "text"});
  ASSERT_FALSE(no_note);
  EXPECT_EQ(f->get_block("nope").value(), std::nullopt);
}

// Setting a key again replaces its value, so one row remains after two writes. An empty value is
// stored and differs from a key that was never set, keys are case-sensitive, and spaces around a
// value are kept.
TEST(SettingsStore, ReadWriteAndExactKeys) {
  FreshDatabase f;
  EXPECT_EQ(f->get_setting("agent_model").value(), std::nullopt);
  ASSERT_TRUE(f->set_setting("agent_model", " first "));
  ASSERT_TRUE(f->set_setting("agent_model", "second"));
  EXPECT_EQ(f->get_setting("agent_model").value(), std::optional<std::string>("second"));
  EXPECT_EQ(count(*f, "SELECT count(*) FROM app_settings"), 1);
  ASSERT_TRUE(f->set_setting("agent_base_url", ""));
  EXPECT_EQ(f->get_setting("agent_base_url").value(), std::optional<std::string>(""));
  EXPECT_EQ(f->get_setting("AGENT_MODEL").value(), std::nullopt);
  ASSERT_TRUE(f->set_setting("padded", " kept "));
  EXPECT_EQ(f->get_setting("padded").value(), std::optional<std::string>(" kept "));
}

}  // namespace
}  // namespace db

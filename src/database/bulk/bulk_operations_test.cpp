/*
 * Moving, trashing and tagging several notes at once are tested here on a small fixed set of
 * notes. The tests compare the returned count with what was really changed, and use `updated_at`
 * to tell a rewritten note from one passed over. Trashed and unknown ids are mixed into the
 * selections to show that they are skipped without an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/bulk_test_notes.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace db {
namespace {

using Tags = std::vector<std::string>;
using test_support::kBulkEarlier;
using testing_support::run_sql;
using testing_support::texts;

class BulkOperations : public ::testing::Test {
 protected:
  void SetUp() override { test_support::add_bulk_notes(*f); }
  // A failed or empty read is reported and gives an empty `Document`, so the checks that follow
  // still have something to compare.
  Document note(const std::string& id) {
    auto found = f->get_document(id);
    EXPECT_TRUE(found && *found) << id;
    return found && *found ? **found : Document{};
  }

  testing_support::FreshDatabase f;
};

TEST_F(BulkOperations, MoveCountsLiveNotesOnly) {
  // " a" trims to a repeat of "a", "t" is in the trash and "ghost" does not exist, which leaves
  // "a" and "b" to count.
  auto moved = f->bulk_move_documents({"a", " a", "t", "ghost", "b"}, std::string("f1"));
  ASSERT_TRUE(moved) << moved.error();
  EXPECT_EQ(*moved, 2);
  EXPECT_EQ(note("a").folder_id, "f1");
  EXPECT_EQ(note("b").folder_id, "f1");
  EXPECT_EQ(note("a").updated_at, note("b").updated_at);  // one time for all
  EXPECT_NE(note("a").updated_at, kBulkEarlier);
  EXPECT_EQ(note("t").folder_id, std::nullopt);  // the trashed note keeps its folder
  EXPECT_EQ(note("c").updated_at, kBulkEarlier);

  // To the root: every live selected note, those already there included.
  auto rooted = f->bulk_move_documents({"a", "c"}, std::nullopt);
  ASSERT_TRUE(rooted);
  EXPECT_EQ(*rooted, 2);
  EXPECT_EQ(note("a").folder_id, std::nullopt);
  EXPECT_NE(note("c").updated_at, kBulkEarlier);

  // Only notes that do not count.
  EXPECT_EQ(f->bulk_move_documents({"t", "ghost"}, std::nullopt), 0);
}

TEST_F(BulkOperations, TrashStampsOneTimeAndKeepsEarlierTrash) {
  auto trashed = f->bulk_trash_documents({"a", "b", "t", "ghost"});
  ASSERT_TRUE(trashed) << trashed.error();
  EXPECT_EQ(*trashed, 2);
  const Document a = note("a");
  ASSERT_TRUE(a.deleted_at);
  // The trash time and the change time are one stamp, and "b" shares it.
  EXPECT_EQ(*a.deleted_at, a.updated_at);
  EXPECT_EQ(note("b").deleted_at, a.deleted_at);
  // Trashing again must not replace the time at which the note first went to the trash.
  EXPECT_EQ(note("t").deleted_at, "2026-02-02T00:00:00+00:00");
  EXPECT_EQ(note("c").deleted_at, std::nullopt);
}

TEST_F(BulkOperations, AddingATag) {
  // Text that is not JSON at all must not stop the tag from being added.
  run_sql(*f, "UPDATE documents SET tags = 'not json' WHERE id = 'a'");
  auto added = f->bulk_tag_documents({"a", "b", "c", "t"}, "  ##work ", true);
  ASSERT_TRUE(added) << added.error();
  EXPECT_EQ(*added, 2);                               // c holds "work" exactly already; t is in the trash
  EXPECT_EQ(note("a").tags, (Tags{"work"}));          // unreadable tags read as none
  EXPECT_EQ(note("b").tags, (Tags{"Work", "work"}));  // another letter case is another tag
  EXPECT_EQ(note("c").tags, (Tags{"home", "work", "home"}));
  EXPECT_EQ(note("c").updated_at, kBulkEarlier);  // unchanged, uncounted
  EXPECT_NE(note("b").updated_at, kBulkEarlier);
  EXPECT_EQ(note("t").tags, Tags{});
}

TEST_F(BulkOperations, RemovingATag) {
  // Here the text is valid JSON but an object, which also reads as no tags.
  run_sql(*f, "UPDATE documents SET tags = '{\"not\":\"a list\"}' WHERE id = 'a'");
  auto removed = f->bulk_tag_documents({"a", "b", "c"}, "home", false);
  ASSERT_TRUE(removed) << removed.error();
  // "c" holds "home" twice, but notes are counted, not entries.
  EXPECT_EQ(*removed, 1);
  EXPECT_EQ(note("c").tags, (Tags{"work"}));  // every exactly equal entry
  EXPECT_EQ(note("b").tags, (Tags{"Work"}));
  EXPECT_EQ(note("b").updated_at, kBulkEarlier);
  // Nothing to remove: not rewritten.
  EXPECT_EQ(texts(*f, "SELECT tags FROM documents WHERE id = 'a'"), std::vector<std::string>{"{\"not\":\"a list\"}"});

  // "b" holds "Work", which is not the tag "work", so there is nothing to remove.
  auto case_differs = f->bulk_tag_documents({"b"}, "work", false);
  EXPECT_EQ(case_differs, 0);
}

}  // namespace
}  // namespace db

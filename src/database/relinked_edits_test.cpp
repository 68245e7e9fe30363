/*
 * Runs the split, merge, duplicate and version restore against a real database and reads back the
 * link rows each leaves. Notes and blocks are inserted directly, without a link rebuild, so the
 * links a test finds come from the call it makes. Two tests make inserts into `links` fail, to
 * show that the edit outlasts its failed rebuild.
 */
#include "database/relinked_edits.h"

#include <gtest/gtest.h>

#include "database/note_test_fixtures.h"
#include "database/rewrite_test_support.h"
#include "testing/temp_dir.h"

namespace db {
namespace {

using namespace test_support;

// Note "s" holds a plain block and one linking to "Target". That title belongs to note "t", which
// is why the expected link targets read "t".
class SplitAndMergeRelink : public ::testing::Test {
 protected:
  void SetUp() override {
    must(f->insert_document(note("s", "Plan")));
    must(f->insert_document(note("t", "Target")));
    must(f->insert_block(block("b0", "s", "Intro", 0)));
    must(f->insert_block(block("b1", "s", "See [[Target]]", 1)));
  }
  std::vector<std::string> link_targets(std::string_view id) { return note_fixtures::link_targets(*f, id); }
  testing_support::FreshDatabase f;
};

TEST_F(SplitAndMergeRelink, AFailedRebuildAnswersItsMessageAndTheSplitStays) {
  // Armed only once the fixture's rows are in, so the first insert it can hit is the rebuild's.
  // The expected message therefore carries the rebuild's prefix and not one of the split's.
  fail_when(*f, "INSERT", "links", "1");
  EXPECT_EQ(split_document_and_relink(*f, "s", "b1", true).error(), "Failed to create wikilink: injected failure");
  EXPECT_EQ(must(f->load_blocks("s")).size(), 2u);  // Intro and the link block
}

TEST_F(SplitAndMergeRelink, MergeRelinksTheTarget) {
  // "into" has no blocks of its own, so a link from it to "t" can only come from the text merged
  // in from "s".
  must(f->insert_document(note("into", "Into")));
  auto merged = merge_documents_and_relink(*f, "s", "into");
  ASSERT_TRUE(merged) << merged.error();
  EXPECT_EQ(merged->id, "into");
  EXPECT_EQ(link_targets("into"), std::vector<std::string>{"t"});
  EXPECT_EQ(merge_documents_and_relink(*f, "into", "into").error(), "Choose a different note to merge into.");
}

TEST(DuplicateRelink, TheCopyLinksWhatItsTextNames) {
  testing_support::FreshDatabase f;
  // Each note's title equals its id, so [[t1]] resolves to note "t1".
  for (const char* id : {"d", "t1", "t2"}) must(f->insert_document(note(id, id)));
  must(f->insert_block(block("b", "d", "See [[t1]]", 0)));
  // A stale row the text no longer gives.
  run_sql(*f,
          "INSERT INTO links (id, source_document_id, target_document_id, created_at) VALUES ('l', 'd', 't2', 't')");

  auto copy = duplicate_document_and_relink(*f, "d");
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ(copy->title, "d copy");
  // The two counts work together: one link in total, and one to "t1", leave no room for the stale
  // link to "t2". Copying the original's link rows instead of deriving them from the text would
  // fail here.
  EXPECT_EQ(count(*f, "SELECT COUNT(*) FROM links WHERE source_document_id = ?1", {copy->id}), 1);
  EXPECT_EQ(
      count(*f, "SELECT COUNT(*) FROM links WHERE source_document_id = ?1 AND target_document_id = 't1'", {copy->id}),
      1);

  EXPECT_EQ(duplicate_document_and_relink(*f, "nobody").error(),
            "Failed to duplicate document: Query returned no rows");
}

// One note with one linking block, so a restore that brings the block back must also bring back
// the link to "t".
class VersionRestoreRelink : public ::testing::Test {
 protected:
  void SetUp() override {
    must(f->insert_document(note("d", "Plan")));
    must(f->insert_document(note("t", "Target")));
    must(f->insert_block(block("b", "d", "See [[Target]]", 0)));
  }
  std::vector<std::string> link_targets(std::string_view id) { return note_fixtures::link_targets(*f, id); }
  testing_support::FreshDatabase f;
};

TEST_F(VersionRestoreRelink, RestoreRebuildsTheLinksOfTheRestoredNote) {
  // The version is taken while the block still spells the link; the raw UPDATE then removes that
  // text without touching the links table.
  auto version = must(f->snapshot_document("d", "edit"));
  run_sql(*f, "UPDATE blocks SET content = 'no links' WHERE id = 'b'");
  // Shows there is no link before the restore, so the one found afterwards is the restore's work.
  EXPECT_TRUE(link_targets("d").empty());

  auto restored = restore_version_and_relink(*f, version->id);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(restored->id, "d");
  EXPECT_EQ(link_targets("d"), std::vector<std::string>{"t"});
  // The lookup of the earlier names lets an unknown id through with an empty list, and the restore
  // itself then refuses it.
  EXPECT_EQ(restore_version_and_relink(*f, "nope").error(), "That version no longer exists.");
}

TEST_F(VersionRestoreRelink, AFailedRebuildAnswersItsMessageAndTheRestoreStays) {
  auto version = must(f->snapshot_document("d", "edit"));
  run_sql(*f, "UPDATE blocks SET content = 'no links' WHERE id = 'b'");
  fail_when(*f, "INSERT", "links", "1");
  EXPECT_EQ(restore_version_and_relink(*f, version->id).error(), "Failed to create wikilink: injected failure");
  // The old text is back although the call answered an error: the restore was stored before the
  // rebuild began.
  EXPECT_EQ(contents(must(f->load_blocks("d"))), std::vector<std::string>{"See [[Target]]"});
}

}  // namespace
}  // namespace db

/*
 * Runs the version commands against a fresh database holding a note `d`, whose one block links to
 * a note `t`. The tests follow a version from snapshot to deletion, check the wording of storage
 * failures, and check that a restore brings the links back along with the text. Tables are changed
 * or broken with plain SQL between commands to reach the states that the commands alone would not.
 */
#include "database/version_commands.h"

#include <gtest/gtest.h>

#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "testing/sql.h"

namespace db {
namespace {

using namespace testing_support;

class VersionCommands : public ::testing::Test {
 protected:
  // Nothing here rebuilds links, so `d` has no link row until a restore makes one.
  void SetUp() override {
    must(f->insert_document(note("d", "Plan")));
    must(f->insert_document(note("t", "Target")));
    must(f->insert_block(block("b", "d", "See [[Target]]", 0)));
  }
  std::vector<std::string> link_targets(std::string_view id) { return testing_support::link_targets(*f, id); }
  testing_support::FreshDatabase f;
};

TEST_F(VersionCommands, SnapshotListAndDelete) {
  auto stored = snapshot_document_command(*f, "d", std::nullopt);
  ASSERT_TRUE(stored) << stored.error();
  ASSERT_TRUE(*stored);
  EXPECT_EQ((*stored)->reason, "edit");
  // Nothing changed since the first snapshot, so the fingerprints match and no second version is
  // stored.
  EXPECT_EQ(must(snapshot_document_command(*f, "d", std::nullopt)), std::nullopt);

  // A new title alone changes the fingerprint, which lets the next snapshot through.
  run_sql(*f, "UPDATE documents SET title = 'Plan B' WHERE id = 'd'");
  auto given = must(snapshot_document_command(*f, "d", std::string(" checkpoint ")));
  ASSERT_TRUE(given);
  EXPECT_EQ(given->reason, "checkpoint");

  auto listed = must(list_document_versions_command(*f, "d"));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].id, given->id);
  EXPECT_EQ(must(delete_document_version_command(*f, given->id)), 1u);
  // Deleting an id that is already gone answers 0, not a failure.
  EXPECT_EQ(must(delete_document_version_command(*f, given->id)), 0u);
}

TEST_F(VersionCommands, StorageFailuresCarryTheirPhrases) {
  // The note must exist for this test: a snapshot of an unknown note answers empty before it reads
  // this table.
  run_sql(*f, "DROP TABLE document_versions");
  EXPECT_EQ(snapshot_document_command(*f, "d", std::nullopt).error(),
            "Failed to save a version: no such table: document_versions");
  EXPECT_EQ(list_document_versions_command(*f, "d").error(),
            "Failed to list versions: no such table: document_versions");
  EXPECT_EQ(delete_document_version_command(*f, "v").error(),
            "Failed to delete that version: no such table: document_versions");
  EXPECT_EQ(restore_document_version_command(*f, "v").error(),
            "Failed to load that version: no such table: document_versions");
}

TEST_F(VersionCommands, RestoreRebuildsTheLinksOfTheRestoredNote) {
  auto version = must(snapshot_document_command(*f, "d", std::nullopt));
  // With the link text gone from the block, a link found after the restore can only come from the
  // version's text.
  run_sql(*f, "UPDATE blocks SET content = 'no links' WHERE id = 'b'");
  EXPECT_TRUE(link_targets("d").empty());

  auto restored = restore_document_version_command(*f, version->id);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(restored->id, "d");
  EXPECT_EQ(link_targets("d"), std::vector<std::string>{"t"});
  EXPECT_EQ(restore_document_version_command(*f, "nope").error(), "That version no longer exists.");
}

TEST_F(VersionCommands, AFailedRebuildAnswersItsMessageAndTheRestoreStays) {
  auto version = must(snapshot_document_command(*f, "d", std::nullopt));
  run_sql(*f, "UPDATE blocks SET content = 'no links' WHERE id = 'b'");
  // The restore itself writes no link rows, so it commits and only the rebuild after it meets the
  // failure.
  fail_writes(*f, "links");
  EXPECT_EQ(restore_document_version_command(*f, version->id).error(), "Failed to create wikilink: injected failure");
  EXPECT_EQ(contents(must(f->load_blocks("d"))), std::vector<std::string>{"See [[Target]]"});
}

}  // namespace
}  // namespace db

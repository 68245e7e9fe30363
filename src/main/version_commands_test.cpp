/*
 * Runs the version commands through the dispatcher against a real database and compares their
 * answers and error texts. One test works on rows the fixture inserts directly, another on a note
 * made by commands, and dropping the versions table brings out the storage errors. Changes to the
 * note between snapshots matter, because a snapshot of an unchanged note stores nothing and
 * answers null.
 */
#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "testing/error_text.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace app {
namespace {

using namespace testing_support;

class VersionCommands : public CommandTest {
 protected:
  VersionCommands() {
    // Inserted straight into the database under fixed ids, so the tests can write "d" into their
    // arguments instead of reading an id back.
    must(db().insert_document(note("d", "Plan")));
    must(db().insert_document(note("t", "Target")));
    must(db().insert_block(block("b", "d", "See [[Target]]", 0)));
  }
};

TEST_F(VersionCommands, SnapshotListAndDelete) {
  const json::Value stored = ok("snapshot_document", R"({"id":"d"})");
  ASSERT_TRUE(stored.is_object()) << json::to_text(stored);
  EXPECT_EQ(text_of(stored, "reason"), "edit");
  // The note is as the last version has it, so no second version is stored.
  EXPECT_EQ(call("snapshot_document", R"({"id":"d"})"), R"({"ok":null})");

  // Without this change the next snapshot would answer null, like the one above.
  run_sql(db(), "UPDATE documents SET title = 'Plan B' WHERE id = 'd'");
  const json::Value given = ok("snapshot_document", R"({"id":"d","reason":" checkpoint "})");
  ASSERT_TRUE(given.is_object()) << json::to_text(given);
  // The spaces around the given reason are gone from the stored one.
  EXPECT_EQ(text_of(given, "reason"), "checkpoint");

  const json::Value listed = ok("list_document_versions", R"({"documentId":"d"})");
  ASSERT_EQ(listed.as_array().size(), 2u);
  // The later snapshot comes first in the list.
  EXPECT_EQ(text_of(listed.as_array()[0], "id"), text_of(given, "id"));
  const std::string given_id = R"({"id":")" + text_of(given, "id") + R"("})";
  EXPECT_EQ(call("delete_document_version", given_id), R"({"ok":1})");
  // The answer is the number of versions deleted, so deleting the same one again gives 0 and no
  // error.
  EXPECT_EQ(call("delete_document_version", given_id), R"({"ok":0})");
}

TEST_F(VersionCommands, StorageFailuresCarryTheirPhrases) {
  run_sql(db(), "DROP TABLE document_versions");
  EXPECT_EQ(err("snapshot_document", R"({"id":"d"})"), "Failed to save a version: no such table: document_versions");
  EXPECT_EQ(err("list_document_versions", R"({"documentId":"d"})"),
            "Failed to list versions: no such table: document_versions");
  EXPECT_EQ(err("delete_document_version", R"({"id":"v"})"),
            "Failed to delete that version: no such table: document_versions");
  // This phrase comes from the restore itself, whose first step is to load the version; the
  // command body adds none.
  EXPECT_EQ(err("restore_document_version", R"({"id":"v"})"),
            "Failed to load that version: no such table: document_versions");
}

TEST_F(VersionCommands, VersionsStoreListRestoreAndDelete) {
  const std::string id = new_note("Plan");
  const json::Value stored = ok("snapshot_document", id_args("id", id));
  EXPECT_EQ(text_of(stored, "reason"), "edit");
  EXPECT_EQ(call("snapshot_document", R"({"id":")" + id + R"(","reason":null})"), R"({"ok":null})");  // nothing changed
  // An unknown note answers null, just as an unchanged one does, so a caller cannot tell the two
  // apart by the reply.
  EXPECT_EQ(call("snapshot_document", R"({"id":"none"})"), R"({"ok":null})");
  // Null counts as no reason, but a value of another type is refused.
  EXPECT_EQ(err("snapshot_document", R"({"id":")" + id + R"(","reason":7})"),
            "invalid args `reason` for command `snapshot_document`: invalid type: integer `7`, expected a string");

  EXPECT_EQ(call("update_document", R"({"id":")" + id + R"(","title":"Plan B"})"), R"({"ok":null})");
  const json::Value second = ok("snapshot_document", R"({"id":")" + id + R"(","reason":"checkpoint"})");
  EXPECT_EQ(text_of(second, "reason"), "checkpoint");
  const json::Value listed = ok("list_document_versions", id_args("documentId", id));
  ASSERT_EQ(listed.as_array().size(), 2u);
  EXPECT_EQ(text_of(listed.as_array()[0], "id"), text_of(second, "id"));  // newest first
  EXPECT_EQ(call("list_document_versions", R"({"documentId":"none"})"), R"({"ok":[]})");

  // The first version was taken before the title became "Plan B", so restoring it must bring
  // "Plan" back.
  const json::Value restored = ok("restore_document_version", id_args("id", text_of(stored, "id")));
  EXPECT_EQ(text_of(restored, "id"), id);
  EXPECT_EQ(text_of(restored, "title"), "Plan");
  EXPECT_EQ(err("restore_document_version", R"({"id":"none"})"), "That version no longer exists.");

  EXPECT_EQ(call("delete_document_version", id_args("id", text_of(second, "id"))), R"({"ok":1})");
  EXPECT_EQ(call("delete_document_version", id_args("id", text_of(second, "id"))), R"({"ok":0})");

  // Kept for last, since no version command can succeed after it.
  run_sql(db(), "DROP TABLE document_versions;");
  EXPECT_EQ(err("snapshot_document", id_args("id", id)), "Failed to save a version: no such table: document_versions");
  EXPECT_EQ(err("list_document_versions", id_args("documentId", id)),
            "Failed to list versions: no such table: document_versions");
  EXPECT_EQ(err("delete_document_version", R"({"id":"v"})"),
            "Failed to delete that version: no such table: document_versions");
}

}  // namespace
}  // namespace app

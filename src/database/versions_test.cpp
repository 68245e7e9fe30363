/*
 * Exercises version snapshots and restores of notes against a fresh database for each test. The
 * fixture stores one note, "d", with a parent and a child block; tests then change rows by raw
 * SQL, so that a change reaches the tables without the database methods, and call the snapshot,
 * list, delete or restore method. Snapshots are judged by whether a summary comes back and how
 * many rows the note has. Tests of refused restores compare a dump of the database from before and
 * after, which also shows that no "before restore" version stayed behind.
 */
#include "database/versions.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "database/version_fingerprint.h"
#include "json/list_writer.h"
#include "json/writer.h"
#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/lock_holders.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "testing/sql.h"
#include "text/clock.h"

namespace db {
namespace {

using namespace testing_support;

// An object nested `levels` deep: {"k":{"k":...{}...}}.
std::string nested(int levels) {
  // The opening and closing loops each run levels - 1 times and the innermost "{}" is the last
  // level, so nested(1) is "{}" and nested(3) is {"k":{"k":{}}}. The text has no spaces, so it can
  // be compared with what the JSON writer gives back.
  std::string text;
  for (int i = 1; i < levels; ++i) text += "{\"k\":";
  text += "{}";
  for (int i = 1; i < levels; ++i) text += "}";
  return text;
}

// Fixture around note "d", titled "Plan", with block "p" at position 0 and its child "c" at
// position 1. The tests count on these ids, texts and positions, so a change here shifts expected
// counts, previews and stored JSON further down.
class Versions : public ::testing::Test {
 protected:
  // The note goes in before its blocks and the parent before the child, since a block's parent_id
  // is a foreign key to another block.
  void SetUp() override {
    Document d = note("d", "Plan");
    d.tags = {"work"};
    d.properties = json::Object{{"status", "draft"}};
    must(f->insert_document(d));
    must(f->insert_block(block("p", "d", "Parent", 0)));
    must(f->insert_block(block("c", "d", "Child", 1, "p", "todo", json::Object{{"done", false}})));
  }

  // Unwraps the storage result, so the optional that is left tells only whether a version was
  // stored: none means nothing versioned had changed or the note does not exist.
  std::optional<DocumentVersionSummary> snapshot(std::string_view reason = "edit", std::string_view id = "d") {
    return must(f->snapshot_document(id, reason));
  }
  std::int64_t version_count(std::string_view id = "d") {
    return count(*f, "SELECT COUNT(*) FROM document_versions WHERE document_id = ?1", {id});
  }
  // Stores a version row directly, for list and restore cases that need odd contents.
  void store_version(std::string_view id, std::string_view created_at, std::string_view blocks,
                     std::string_view tags = "[]", std::string_view properties = "{}", std::string_view title = "Old") {
    // The owner is fixed to "d" and the fingerprint is one constant text rather than a hash of the
    // contents. A test that needs a stored row to match the current note must therefore set the
    // fingerprint itself.
    run_sql(*f,
            "INSERT INTO document_versions (id, document_id, title, tags, properties, blocks, reason, fingerprint, "
            "created_at) VALUES (?1, 'd', ?2, ?3, ?4, ?5, 'edit', '0000000000000000', ?6)",
            {id, title, tags, properties, blocks, created_at});
  }

  testing_support::FreshDatabase f;
};

TEST_F(Versions, ASnapshotIsStoredOnlyWhenSomethingChanged) {
  auto first = snapshot();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->document_id, "d");
  EXPECT_EQ(first->title, "Plan");
  EXPECT_EQ(first->block_count, 2u);
  // The sum of the block texts, "Parent" (6) and "Child" (5). The space that joins them in the
  // preview is not counted.
  EXPECT_EQ(first->char_count, 11u);
  EXPECT_EQ(first->preview, "Parent Child");
  EXPECT_EQ(snapshot(), std::nullopt);
  EXPECT_EQ(version_count(), 1);

  // Changes the fingerprint leaves out store nothing.
  const char* unversioned[] = {
      "UPDATE blocks SET parent_id = NULL WHERE id = 'c'",
      "UPDATE documents SET content = 'free text' WHERE id = 'd'",
      "INSERT INTO folders (id, name, created_at) VALUES ('f', 'F', 't'); "
      "UPDATE documents SET folder_id = 'f' WHERE id = 'd'",
      "UPDATE documents SET is_favorite = 1, is_daily = 1, aliases = '[\"p\"]' WHERE id = 'd'",
      "UPDATE documents SET created_at = 'x', updated_at = 'y' WHERE id = 'd'",
  };
  // The changes pile up, each on top of the earlier ones, and every snapshot is still compared
  // with the single version stored at the start. The first entry shows that a block's parent is
  // not part of the fingerprint.
  for (const char* change : unversioned) {
    run_sql(*f, change);
    EXPECT_EQ(snapshot(), std::nullopt) << change;
  }
  EXPECT_EQ(version_count(), 1);

  // Each versioned change stores one.
  const char* versioned[] = {
      "UPDATE documents SET title = 'Plan B' WHERE id = 'd'",
      "UPDATE documents SET tags = '[\"work\",\"home\"]' WHERE id = 'd'",
      "UPDATE documents SET properties = '{\"status\":\"done\"}' WHERE id = 'd'",
      "UPDATE blocks SET content = 'Child!' WHERE id = 'c'",
      "UPDATE blocks SET block_type = 'text' WHERE id = 'c'",
      "UPDATE blocks SET position = 5 WHERE id = 'c'",
      "UPDATE blocks SET props = '{\"done\":true}' WHERE id = 'c'",
      "UPDATE blocks SET id = 'c2' WHERE id = 'c'",
  };
  std::int64_t expected = 1;
  // Each change is compared with the version stored just before it, so the eight changes take the
  // count from 1 to 9. The last one shows that block ids are covered, which is why a restore,
  // giving new ids, makes the note differ from its versions.
  for (const char* change : versioned) {
    run_sql(*f, change);
    EXPECT_TRUE(snapshot()) << change;
    EXPECT_EQ(version_count(), ++expected) << change;
  }
}

TEST_F(Versions, TheStoredRowHoldsTheNoteAsItStood) {
  // The blanks around the reason are trimmed before it is stored, and the summary carries the
  // trimmed text too.
  auto summary = snapshot("  before trip  ");
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->reason, "before trip");
  struct Stored {
    std::string title, tags, properties, blocks, reason, fingerprint, created_at;
  };
  // Reads the raw columns, since a summary does not show the exact JSON text that a later restore
  // has to parse.
  auto stored = must(f->locked([&](Connection& c) {
    return c.query_one(
        "SELECT title, tags, properties, blocks, reason, fingerprint, created_at FROM document_versions WHERE id = ?1",
        {summary->id}, [](const Row& r) -> StorageResult<Stored> {
          return Stored{r.text(0).value(), r.text(1).value(), r.text(2).value(), r.text(3).value(),
                        r.text(4).value(), r.text(5).value(), r.text(6).value()};
        });
  }));
  EXPECT_EQ(stored.title, "Plan");
  EXPECT_EQ(stored.tags, "[\"work\"]");
  EXPECT_EQ(stored.properties, "{\"status\":\"draft\"}");
  // Blocks are stored as objects with every field named, in position order; a missing parent is
  // written as null and props as nested JSON, not as a quoted string.
  EXPECT_EQ(stored.blocks,
            "[{\"id\":\"p\",\"document_id\":\"d\",\"block_type\":\"text\",\"content\":\"Parent\",\"position\":0,"
            "\"parent_id\":null,\"props\":{}},{\"id\":\"c\",\"document_id\":\"d\",\"block_type\":\"todo\","
            "\"content\":\"Child\",\"position\":1,\"parent_id\":\"p\",\"props\":{\"done\":false}}]");
  EXPECT_EQ(stored.reason, "before trip");
  auto note_now = must(f->get_document("d"));
  // Taking a snapshot leaves the note as it was, so hashing the live rows afterwards must give the
  // stored fingerprint.
  EXPECT_EQ(stored.fingerprint, document_fingerprint(*note_now, must(f->load_blocks("d"))));
  EXPECT_EQ(stored.created_at, summary->created_at);
  EXPECT_TRUE(text::parse_rfc3339(stored.created_at));
}

// With no tags, properties or blocks the hash covers just the title and the two empty JSON texts,
// each ended by the byte FF. Pinning the result guards versions already on disk: if the feed or
// the hash changed, their fingerprints would no longer match and an unchanged note would get
// another version.
TEST_F(Versions, FingerprintOfABareNoteIsTheHashOfItsByteFeed) {
  must(f->insert_document(note("bare", "Plan")));
  auto summary = snapshot("edit", "bare");
  ASSERT_TRUE(summary);
  // SipHash-1-3 (zero keys) of "Plan" FF "[]" FF "{}" FF.
  EXPECT_EQ(count(*f, "SELECT fingerprint = 'dd35ced8021742a4' FROM document_versions WHERE document_id = 'bare'"), 1);
}

TEST_F(Versions, ReasonsTrashedNotesAndUnknownIds) {
  const std::pair<const char*, const char*> reasons[] = {
      {"edit", "edit"}, {"  word \n", "word"}, {"   ", "edit"}, {"", "edit"}};
  int n = 0;
  for (const auto& [given, stored] : reasons) {
    // A new title each round, T0 to T3, because a snapshot of an unchanged note would store
    // nothing and leave no reason to look at.
    run_sql(*f, "UPDATE documents SET title = 'T" + std::to_string(n++) + "' WHERE id = 'd'");
    auto summary = snapshot(given);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->reason, stored) << '"' << given << '"';
  }
  // A note in the trash is still versioned when it changes, while an unknown id answers none
  // rather than an error.
  must(f->trash_document("d"));
  run_sql(*f, "UPDATE documents SET title = 'In the trash' WHERE id = 'd'");
  EXPECT_TRUE(snapshot());
  EXPECT_EQ(snapshot("edit", "nobody"), std::nullopt);
  EXPECT_EQ(count(*f, "SELECT COUNT(*) FROM document_versions WHERE document_id = 'nobody'"), 0);
}

TEST_F(Versions, TheNewestFortyAreKept) {
  must(f->insert_document(note("other", "Other")));
  // A version of a second note, there to show that removing old versions counts per note and not
  // over the whole table.
  ASSERT_TRUE(snapshot("edit", "other"));
  std::string first_id;
  // One round more than the limit: the count reaches 40 at i = 39, and at i = 40 storing "Plan 40"
  // pushes out "Plan 0", so the list runs from "Plan 40" down to "Plan 1".
  for (int i = 0; i < 41; ++i) {
    run_sql(*f, "UPDATE documents SET title = 'Plan " + std::to_string(i) + "' WHERE id = 'd'");
    auto summary = snapshot();
    ASSERT_TRUE(summary);
    if (i == 0) first_id = summary->id;
    EXPECT_EQ(version_count(), std::min(i + 1, kMaxVersionsPerNote));
  }
  auto listed = must(f->list_document_versions("d"));
  ASSERT_EQ(listed.size(), 40u);
  EXPECT_EQ(listed.front().title, "Plan 40");
  EXPECT_EQ(listed.back().title, "Plan 1");
  for (const auto& v : listed) EXPECT_NE(v.id, first_id);
  EXPECT_EQ(version_count("other"), 1);
}

TEST_F(Versions, ListOrderAndSummariesOfStoredRows) {
  // The rows are stored out of time order, and two share a time, so neither insertion order nor
  // time alone explains the expected list.
  store_version("v-old", "2026-01-01T00:00:00+00:00", "[]");
  store_version("v-same-1", "2026-01-02T00:00:00+00:00", "not json");
  store_version("v-same-2", "2026-01-02T00:00:00+00:00",
                "[{\"id\":\"a\",\"document_id\":\"elsewhere\",\"block_type\":\"text\",\"content\":\" Hi\\n there\","
                "\"position\":0,\"props\":{}}]");
  // This block lacks props and makes the whole list unreadable, whereas the one in "v-same-2"
  // lacks only parent_id and still reads.
  store_version("v-no-props", "2026-01-01T12:00:00.5+00:00",
                "[{\"id\":\"a\",\"document_id\":\"d\",\"block_type\":\"text\",\"content\":\"x\",\"position\":0}]");

  auto listed = must(f->list_document_versions("d"));
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[0].id, "v-same-2");  // same time: the later stored comes first
  EXPECT_EQ(listed[1].id, "v-same-1");
  EXPECT_EQ(listed[2].id, "v-no-props");
  EXPECT_EQ(listed[3].id, "v-old");
  // The owner comes from the version's row, not from the "elsewhere" written inside its block.
  EXPECT_EQ(listed[0].document_id, "d");
  EXPECT_EQ(listed[0].block_count, 1u);
  // Counts the text as stored: a space, "Hi", a newline, another space and "there" make 1 + 2 + 1
  // + 1 + 5 = 10. The preview trims the ends and folds each run of whitespace into one space.
  EXPECT_EQ(listed[0].char_count, 10u);
  EXPECT_EQ(listed[0].preview, "Hi there");
  // Two of these rows hold blocks that cannot be read and one holds an empty list. All give an
  // empty summary, so one bad row does not make the whole listing fail.
  for (std::size_t i : {1u, 2u, 3u}) {
    EXPECT_EQ(listed[i].block_count, 0u);
    EXPECT_EQ(listed[i].char_count, 0u);
    EXPECT_EQ(listed[i].preview, "");
  }
  EXPECT_TRUE(must(f->list_document_versions("nobody")).empty());

  // A snapshot compares with the newest by this order: of two versions stored
  // at the same time, the later.
  const std::string current = document_fingerprint(*must(f->get_document("d")), must(f->load_blocks("d")));
  // The match sits on the earlier of the two rows with the same time. The newest row still
  // differs, so the snapshot has to store a version.
  run_sql(*f, "UPDATE document_versions SET fingerprint = '" + current + "' WHERE id = 'v-same-1'");
  auto summary = snapshot();
  ASSERT_TRUE(summary);
  EXPECT_EQ(must(f->list_document_versions("d")).front(), *summary);
  // With the version just stored out of the way, "v-same-2" is the newest again; once it carries
  // the current fingerprint there is nothing to store.
  must(f->delete_document_version(summary->id));
  run_sql(*f, "UPDATE document_versions SET fingerprint = '" + current + "' WHERE id = 'v-same-2'");
  EXPECT_EQ(snapshot(), std::nullopt);
}

TEST_F(Versions, DeleteAnswersTheCount) {
  auto summary = snapshot();
  ASSERT_TRUE(summary);
  EXPECT_EQ(must(f->delete_document_version(summary->id)), 1u);
  // Deleting a version that is already gone is not an error; it answers 0.
  EXPECT_EQ(must(f->delete_document_version(summary->id)), 0u);
}

TEST_F(Versions, PropsTooDeepForAVersionStopTheSnapshotAndChangeNothing) {
  // A block whose props an older build stored 127 levels deep: a version of
  // it would hold them 129 levels deep, past what the reader reads back.
  auto earlier = snapshot();
  ASSERT_TRUE(earlier);
  // The list and the block object around the props add two levels: 127 + 2 = 129 is refused, while
  // 126 + 2 = 128 can still be read back.
  run_sql(*f, "UPDATE blocks SET props = '" + nested(127) + "' WHERE id = 'c'");
  const std::string before = dump(*f);
  auto refused = f->snapshot_document("d", "edit");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "JSON nested more than 126 levels deep cannot be stored");
  // The earlier version itself is readable. The restore fails because it must first keep the
  // current note as a version, and that is the step the deep props stop.
  auto restored = f->restore_document_version(earlier->id);
  ASSERT_FALSE(restored);
  EXPECT_EQ(restored.error(),
            "Failed to snapshot the current note: JSON nested more than 126 levels deep cannot be stored");
  EXPECT_EQ(dump(*f), before);

  // One level less is stored, listed and restored whole.
  run_sql(*f, "UPDATE blocks SET props = '" + nested(126) + "' WHERE id = 'c'");
  auto deep = snapshot();
  ASSERT_TRUE(deep);
  // A count of 2 shows that the stored blocks were read back, since unreadable ones would be
  // summarized as 0.
  EXPECT_EQ(must(f->list_document_versions("d"))[0].block_count, 2u);
  // Clears the props of both blocks, so the deep value checked below can only have come from the
  // version.
  run_sql(*f, "UPDATE blocks SET props = '{}'");
  ASSERT_TRUE(f->restore_document_version(deep->id));
  // The restored child has a new id, so it is found by its place in the loaded order.
  EXPECT_EQ(json::to_text(must(f->load_blocks("d"))[1].props), nested(126));
}

// Takes over the note, blocks and helpers of Versions unchanged, and gives the restore tests a
// suite name of their own.
class Restore : public Versions {};

TEST_F(Restore, BringsBackTitleTagsPropertiesAndBlocksUnderNewIds) {
  auto version = snapshot();
  ASSERT_TRUE(version);
  // Changes what a version holds (title, tags, properties, blocks) along with two things it does
  // not, the free text content and the favorite mark. The restore must undo the former and leave
  // the latter.
  run_sql(*f,
          "UPDATE documents SET title = 'Changed', tags = '[]', properties = '{}', content = 'kept', is_favorite = 1 "
          "WHERE id = 'd'; DELETE FROM blocks WHERE id = 'c'; UPDATE blocks SET content = 'Edited' WHERE id = 'p'");

  auto restored = f->restore_document_version(version->id);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(restored->title, "Plan");
  EXPECT_EQ(restored->tags, std::vector<std::string>{"work"});
  EXPECT_EQ(restored->properties, (json::Object{{"status", "draft"}}));
  EXPECT_EQ(restored->content, "kept");
  EXPECT_TRUE(restored->is_favorite);
  EXPECT_NE(restored->updated_at, "2026-01-01T00:00:00+00:00");

  auto blocks = must(f->load_blocks("d"));
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(contents(blocks), (std::vector<std::string>{"Parent", "Child"}));
  EXPECT_EQ(blocks[1].block_type, "todo");
  EXPECT_EQ(blocks[1].position, 1);
  EXPECT_EQ(blocks[1].props, (json::Object{{"done", false}}));
  EXPECT_NE(blocks[0].id, "p");
  EXPECT_NE(blocks[1].id, "c");
  // The parent link has to follow the new ids; the old "p" copied as it stood would name a block
  // that is no longer there.
  EXPECT_EQ(blocks[1].parent_id, blocks[0].id);

  // The state before the restore was kept as a version of its own; restoring
  // again right away stores one more, since every block has a new id now.
  auto listed = must(f->list_document_versions("d"));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].reason, "before restore");
  // Only "Edited", since the child had been deleted by the time the restore kept the current
  // state.
  EXPECT_EQ(listed[0].preview, "Edited");
  ASSERT_TRUE(f->restore_document_version(version->id));
  EXPECT_EQ(version_count(), 3);
}

TEST_F(Restore, UnchangedNoteStoresNoBeforeRestoreVersion) {
  auto version = snapshot();
  ASSERT_TRUE(version);
  // The second snapshot makes the newest version equal to the note, so the restore finds nothing
  // to keep and the count stays at 2. The version being restored is the older one and still
  // differs.
  run_sql(*f, "DELETE FROM blocks WHERE id = 'c'");
  ASSERT_TRUE(snapshot());
  auto restored = f->restore_document_version(version->id);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(version_count(), 2);
}

TEST_F(Restore, ParentsComeFirstAndDanglingParentsAreDropped) {
  // The child stands before its parent, and one block names a parent the
  // version does not hold.
  store_version("v", "2026-01-01T00:00:00+00:00",
                "[[\"kid\",\"d\",\"text\",\"Kid\",0,\"mum\",{}],"
                "[\"mum\",\"d\",\"text\",\"Mum\",1,null,{}],"
                "[\"lost\",\"d\",\"text\",\"Lost\",2,\"gone\",{}]]");
  // These blocks are written as arrays of values in field order, a form the reader accepts beside
  // named objects. The foreign key requires "mum" to be in the table before "kid" can point to it.
  auto restored = f->restore_document_version("v");
  ASSERT_TRUE(restored) << restored.error();
  auto blocks = must(f->load_blocks("d"));
  // Loading goes by position, so the order of the version is seen again whatever order the rows
  // were inserted in.
  ASSERT_EQ(contents(blocks), (std::vector<std::string>{"Kid", "Mum", "Lost"}));
  EXPECT_EQ(blocks[0].parent_id, blocks[1].id);
  EXPECT_EQ(blocks[2].parent_id, std::nullopt);
  for (const auto& b : blocks) EXPECT_EQ(b.document_id, "d");
}

TEST_F(Restore, AVersionThatCannotBeReadIsNeverRestored) {
  // Blocks nested 129 levels deep, as a snapshot of props 127 levels deep
  // once stored them, and other columns that do not read.
  const std::string too_deep =
      "[{\"id\":\"a\",\"document_id\":\"d\",\"block_type\":\"text\",\"content\":\"x\","
      "\"position\":0,\"parent_id\":null,\"props\":" +
      nested(127) + "}]";
  // Each case spoils one column. The first message points at the brace that opens level 129: 101
  // characters up to the props, then 126 openings of 5 characters, make 731, so that brace is at
  // column 732.
  const struct {
    std::string blocks, tags, properties, message;
  } cases[] = {
      {too_deep, "[]", "{}",
       "Failed to load that version: the version's blocks cannot be read: recursion limit exceeded at line 1 column "
       "732"},
      {"[{\"id\":\"a\"}]", "[]", "{}",
       "Failed to load that version: the version's blocks cannot be read: missing field `document_id` at line 1 "
       "column 11"},
      {"[]", "[1]", "{}",
       "Failed to load that version: the version's tags cannot be read: invalid type: integer `1`, expected a "
       "string at line 1 column 2"},
      {"[]", "[]", "{oops",
       "Failed to load that version: the version's properties cannot be read: key must be a string at line 1 "
       "column 2"},
  };
  for (const auto& c : cases) {
    store_version("bad", "2026-01-01T00:00:00+00:00", c.blocks, c.tags, c.properties, "Old");
    // Nothing changes, and no "before restore" version is taken.
    const std::string before = dump(*f);
    auto restored = f->restore_document_version("bad");
    ASSERT_FALSE(restored) << c.message;
    EXPECT_EQ(restored.error(), c.message);
    EXPECT_EQ(dump(*f), before);
    // The id "bad" is used again by the next case, so its row has to go first.
    run_sql(*f, "DELETE FROM document_versions WHERE id = 'bad'");
  }

  // A readable value that is not an object is used as it stands.
  store_version("v2", "2026-01-01T00:00:00+00:00", "[]", "[]", "[1,2]");
  ASSERT_TRUE(f->restore_document_version("v2"));
  EXPECT_EQ(must(f->get_document("d"))->properties, (json::Array{1, 2}));
}

TEST_F(Restore, KeepsATrashedNoteInTheTrash) {
  auto version = snapshot();
  must(f->trash_document("d"));
  // The restore works on a note in the trash too, and the note it answers still has its deletion
  // time.
  auto restored = f->restore_document_version(version->id);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_TRUE(restored->deleted_at);
}

TEST_F(Restore, AnUnknownVersionChangesNothing) {
  const std::string before = dump(*f);
  // The message stands without the "Failed to load that version" prefix, as a missing version is
  // told apart from an unreadable one.
  EXPECT_EQ(f->restore_document_version("nope").error(), "That version no longer exists.");
  EXPECT_EQ(dump(*f), before);
}

TEST_F(Restore, ABlockInsertFailingHalfWayChangesNothing) {
  store_version("v", "2026-01-01T00:00:00+00:00",
                "[[\"a\",\"d\",\"text\",\"first\",0,null,{}],[\"b\",\"d\",\"text\",\"boom\",1,null,{}],"
                "[\"c\",\"d\",\"text\",\"third\",2,null,{}]]",
                "[\"new\"]", "{}", "Restored title");
  // Only the middle block is refused, so the failure falls among the block inserts. The dump must
  // then show the old title, tags and blocks and no "before restore" version.
  fail_writes(*f, "blocks", "INSERT", "NEW.content = 'boom'");
  const std::string before = dump(*f);
  EXPECT_EQ(f->restore_document_version("v").error(), "Failed to restore that version: injected failure");
  EXPECT_EQ(dump(*f), before);
}

TEST_F(Restore, AChildInAnotherNoteStopsTheRestoreBeforeAnyChange) {
  // Old data: a block of another note names a block of this one as parent,
  // so this note's blocks cannot be deleted.
  auto version = snapshot();
  ASSERT_TRUE(version);
  must(f->insert_document(note("other", "Other")));
  // "stray" belongs to another note but hangs under "p", so the foreign key forbids deleting "p"
  // while "stray" exists.
  must(f->insert_block(block("stray", "other", "Stray", 0, "p")));
  // Makes the note differ from its newest version, so a "before restore" version is due and its
  // absence from the dump is part of what is checked.
  run_sql(*f, "UPDATE documents SET title = 'Changed' WHERE id = 'd'");
  const std::string before = dump(*f);
  EXPECT_EQ(f->restore_document_version(version->id).error(),
            "Failed to restore that version: FOREIGN KEY constraint failed");
  EXPECT_EQ(dump(*f), before);
}

TEST_F(Restore, AWriteRefusedByAnotherConnectionChangesNothing) {
  auto version = snapshot();
  ASSERT_TRUE(version);
  run_sql(*f, "UPDATE documents SET title = 'Changed' WHERE id = 'd'");
  const std::string before = dump(*f);
  // Keeps the wait for the lock short, as the test runs into that timeout on purpose.
  short_busy_timeout(*f);
  {
    // The write lock is held elsewhere past the wait: the restore, which takes
    // the lock before its first read, is refused before it reads anything.
    OpenWriter writer(f.dir.path());
    // The prefix names the restore and not the snapshot or the load, which shows that the refusal
    // came at the start of the transaction.
    EXPECT_EQ(f->restore_document_version(version->id).error(), "Failed to restore that version: database is locked");
  }
  EXPECT_EQ(dump(*f), before);
}

}  // namespace
}  // namespace db

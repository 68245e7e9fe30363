/*
 * Runs the note, block, version and trash commands by name with JSON arguments and checks their
 * answers and error texts. `call` gives the whole envelope as text, `ok` the value of a call that
 * succeeds and `err` the message of one that fails. Steps within a test build on each other: ids
 * made by one command feed the next, so their order matters. The split and link tests also read
 * the stored link targets from the database, since a command can answer well and still leave links
 * pointing at the wrong note.
 */
#include <algorithm>

#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "testing/error_text.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "testing/sql.h"
#include "text/clock.h"

namespace app {
namespace {

using namespace testing_support;

// Adds nothing to the shared fixture; it names the suite and is the base of the link tests further
// down.
class NoteCommands : public CommandTest {};

// Follows one note from creation to listing, with the refusals and unknown ids met on the way.
TEST_F(NoteCommands, CreateReadUpdateAndList) {
  const json::Value note = ok("create_document", R"({"title":"Alpha","folderId":null,"templateId":""})");
  const std::string id = text_of(note, "id");
  EXPECT_EQ(text_of(note, "title"), "Alpha");
  // Both `folderId` and `templateId` are absent here, but the folder is optional, so the template
  // is the one reported.
  EXPECT_EQ(err("create_document", R"({"title":"Alpha"})"),
            "invalid args `templateId` for command `create_document`: command create_document missing required key "
            "templateId");
  const json::Value blocks = ok("get_document_blocks", id_args("documentId", id));
  // Even an empty template gives the note one block, with no text. Other tests count on it: blocks
  // they add go in at position 1.
  ASSERT_EQ(blocks.as_array().size(), 1u);
  EXPECT_EQ(text_of(blocks.as_array()[0], "content"), "");
  EXPECT_EQ(call("get_document_blocks", R"({"documentId":"none"})"), R"({"ok":[]})");

  EXPECT_EQ(call("update_document", R"({"id":")" + id +
                                        R"(","title":"Beta","tags":["x"],"isFavorite":true,)"
                                        R"("properties":null,"folderId":null})"),
            R"({"ok":null})");
  const json::Value updated = ok("get_document", id_args("id", id));
  EXPECT_EQ(text_of(updated, "title"), "Beta");
  EXPECT_TRUE(updated.find("is_favorite")->as_bool());
  // Updating an unknown note is an error even with no field to change, while reading one, below,
  // answers null.
  EXPECT_EQ(err("update_document", R"({"id":"none"})"), "Document not found");
  EXPECT_EQ(err("update_document", R"({"id":")" + id + R"(","isDaily":"yes"})"),
            "invalid args `isDaily` for command `update_document`: invalid type: string \"yes\", expected a boolean");
  EXPECT_EQ(call("get_document", R"({"id":"none"})"), R"({"ok":null})");
  EXPECT_EQ(ok("list_documents", R"({"folderId":"no folder"})").as_array().size(), 0u);
  // One note and not two: the refused `create_document` above left nothing behind.
  EXPECT_EQ(ok("list_documents").as_array().size(), 1u);
}

// Checks that a limit cuts the list after ordering, folder choice and the removal of trashed
// notes, not before.
TEST_F(NoteCommands, AListWithALimitIsTheFirstNotesOfTheWholeList) {
  // Four notes changed a day apart (the newest last), two of them in a
  // folder, and one more in the trash.
  const std::string folder = text_of(ok("create_folder", R"({"name":"Work"})"), "id");
  const std::string at[] = {"2026-01-01T00:00:00+00:00", "2026-01-02T00:00:00+00:00", "2026-01-03T00:00:00+00:00",
                            "2026-01-04T00:00:00+00:00", "2026-01-05T00:00:00+00:00"};
  for (int i = 0; i < 5; ++i) {
    // Inserted through the database and not by `create_document`, so that the test chooses the ids
    // and the times the order depends on.
    db::Document d = testing_support::note("n" + std::to_string(i), "Note " + std::to_string(i), at[i]);
    // The odd ones, n1 and n3, go in the folder; n0, n2 and n4 stay at the root.
    if (i % 2 == 1) d.folder_id = folder;
    ASSERT_TRUE(db().insert_document(d));
  }
  // The trashed note is the newest. If the limit counted it, a limit of 2 would give n3 alone
  // instead of n3 and n2.
  ASSERT_EQ(call("trash_document", id_args("id", "n4")), R"({"ok":null})");
  const auto ids_of = [](const json::Value& list) {
    std::vector<std::string> found;
    for (const json::Value& note : list.as_array()) found.push_back(text_of(note, "id"));
    return found;
  };
  const std::string in_folder = R"("folderId":")" + folder + R"(")";
  struct Case {
    std::string args;
    std::vector<std::string> ids;
  };
  // Zero is a real limit and gives an empty list, while null means no limit. A null folder means
  // the whole vault and not the root: n3 lies in the folder and still comes first.
  const Case cases[] = {
      {R"({"limit":2})", {"n3", "n2"}},
      {R"({"limit":1,"folderId":null})", {"n3"}},
      {R"({"limit":0})", {}},
      {R"({"limit":4})", {"n3", "n2", "n1", "n0"}},
      {R"({"limit":100000})", {"n3", "n2", "n1", "n0"}},
      {R"({"limit":null})", {"n3", "n2", "n1", "n0"}},
      {"{" + in_folder + R"(,"limit":1})", {"n3"}},
      {"{" + in_folder + R"(,"limit":5})", {"n3", "n1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids_of(ok("list_documents", c.args)), c.ids) << c.args;
  // A limit that takes every note answers the very text of the whole list.
  EXPECT_EQ(call("list_documents", R"({"limit":4})"), call("list_documents"));
  // The folder holds two notes, so a limit of 2 takes them all and the texts must match.
  EXPECT_EQ(call("list_documents", "{" + in_folder + R"(,"limit":2})"), call("list_documents", "{" + in_folder + "}"));
  // A negative number is refused for its value and a string for its type, hence the two wordings.
  EXPECT_EQ(err("list_documents", R"({"limit":-1})"),
            "invalid args `limit` for command `list_documents`: invalid value: integer `-1`, expected usize");
  EXPECT_EQ(err("list_documents", R"({"limit":"2"})"),
            "invalid args `limit` for command `list_documents`: invalid type: string \"2\", expected usize");
}

// Checks the day in both places the daily template shows it: the `{{date}}` in the title and the
// first block, which adds the weekday.
TEST_F(NoteCommands, ADailyNoteForAnotherDayHoldsThatDay) {
  // The template's date is the day given; without one (or with null) it is
  // today in UTC, read around the call so a midnight in between is allowed.
  const auto first_block = [&](const std::string& args) {
    // Makes a note from `args` and returns its title with the text of its first block, so both can
    // be compared with the same day.
    const json::Value note = ok("create_document", args);
    const json::Value blocks = ok("get_document_blocks", id_args("documentId", text_of(note, "id")));
    return std::pair{text_of(note, "title"), text_of(blocks.as_array().at(0), "content")};
  };
  struct Case {
    std::string day;
    std::string title, first;
  };
  // The weekday has to be worked out from the day given. The cases include the first day of a year
  // and a leap day.
  const Case cases[] = {
      {R"("2026-12-17")", "Daily Note - 2026-12-17", "2026-12-17 — Thursday"},
      {R"("2027-01-01")", "Daily Note - 2027-01-01", "2027-01-01 — Friday"},
      {R"("2024-02-29")", "Daily Note - 2024-02-29", "2024-02-29 — Thursday"},
  };
  for (const Case& c : cases) {
    const auto [title, first] =
        first_block(R"({"title":"Daily Note - {{date}}","folderId":null,"templateId":"daily","day":)" + c.day + "}");
    EXPECT_EQ(title, c.title) << c.day;
    EXPECT_EQ(first, c.first) << c.day;
  }
  // The first tail leaves `day` out and the second sends null; both must behave alike.
  for (const std::string tail : {"", R"(,"day":null)"}) {
    const std::string before = text::today_text();
    const auto [title, first] = first_block(R"({"title":"{{date}}","templateId":"daily")" + tail + "}");
    const std::string after = text::today_text();
    EXPECT_TRUE(title == before || title == after) << title;
    // The block must start with the very date in the title, so the two have to agree even when
    // midnight passes during the call.
    EXPECT_TRUE(first.starts_with(title + " — ")) << first;
  }
  // This has the right shape but is not in the calendar. The next one has the wrong shape and gets
  // the same message, and the number after it fails earlier, as not being a string.
  EXPECT_EQ(err("create_document", R"({"title":"x","templateId":"daily","day":"2026-02-30"})"),
            "invalid args `day` for command `create_document`: invalid value: string \"2026-02-30\", expected a day "
            "written YYYY-MM-DD");
  EXPECT_EQ(err("create_document", R"({"title":"x","templateId":"daily","day":"17 December"})"),
            "invalid args `day` for command `create_document`: invalid value: string \"17 December\", expected a day "
            "written YYYY-MM-DD");
  EXPECT_EQ(err("create_document", R"({"title":"x","templateId":"daily","day":17})"),
            "invalid args `day` for command `create_document`: invalid type: integer `17`, expected a string");
}

// Covers how block arguments are refused, then takes one block through its changes, order and
// deletion, and ends with a note made from a link.
TEST_F(NoteCommands, BlocksAndLinks) {
  const std::string source = new_note("Source");
  const std::string target = new_note("Target");
  // A position must be written as an integer: 1.0 is refused although its value is whole.
  EXPECT_EQ(
      err("create_block", R"({"documentId":")" + source + R"(","blockType":"text","content":"x","position":1.0})"),
      "invalid args `position` for command `create_block`: invalid type: floating point `1.0`, expected i32");
  EXPECT_EQ(
      err("create_block", R"({"documentId":")" + source + R"(","blockType":"text","content":"x","position":"1"})"),
      "invalid args `position` for command `create_block`: invalid type: string \"1\", expected i32");
  // One more than 2147483647, the largest i32. It is an integer, so the error speaks of the value
  // and not of the type.
  EXPECT_EQ(err("create_block",
                R"({"documentId":")" + source + R"(","blockType":"text","content":"x","position":2147483648})"),
            "invalid args `position` for command `create_block`: invalid value: integer `2147483648`, expected i32");
  // The first missing argument is the one refused, even when a later one is mistyped.
  EXPECT_EQ(err("create_block", R"({"blockType":"text","content":"x","position":"1"})"),
            "invalid args `documentId` for command `create_block`: command create_block missing required key "
            "documentId");
  // The unknown note is caught by the foreign key in the database, whose message follows the
  // prefix; whatever comes after that is left open.
  EXPECT_TRUE(err("create_block", R"({"documentId":"none","blockType":"text","content":"x","position":1})")
                  .starts_with("Failed to create block: FOREIGN KEY constraint failed"));

  // Position 1, because the block the note was made with holds position 0.
  const json::Value block = ok("create_block", R"({"documentId":")" + source +
                                                   R"(","blockType":"text","content":"see [[Target]]","position":1})");
  const std::string block_id = text_of(block, "id");
  EXPECT_EQ(block.find("position")->as_uint(), 1u);
  EXPECT_EQ(call("update_block", R"({"id":")" + block_id + R"(","content":"changed","position":null,"props":{"a":1}})"),
            R"({"ok":null})");
  // An unknown block is an error here, whereas `refresh_document_links` accepts an unknown note
  // and `delete_block` a block already gone.
  EXPECT_EQ(err("update_block", R"({"id":"none"})"), "Block not found");
  EXPECT_EQ(call("refresh_document_links", id_args("documentId", source)), R"({"ok":null})");
  EXPECT_EQ(call("refresh_document_links", R"({"documentId":"none"})"), R"({"ok":null})");
  // This is the empty block the note started with. Listing it second in the new order must move it
  // from position 0 to 1.
  const std::string first_id = text_of(ok("get_document_blocks", id_args("documentId", source)).as_array()[0], "id");
  EXPECT_EQ(call("reorder_blocks",
                 R"({"documentId":")" + source + R"(","blockIds":[")" + block_id + R"(",")" + first_id + R"("]})"),
            R"({"ok":null})");
  const json::Value reordered = ok("get_document_blocks", id_args("documentId", source));
  EXPECT_EQ(text_of(reordered.as_array()[0], "id"), block_id);
  // The position follows from the place in `blockIds`: index 1 gives position 1.
  EXPECT_EQ(reordered.as_array()[1].find("position")->as_uint(), 1u);
  EXPECT_EQ(err("reorder_blocks", R"({"documentId":")" + source + R"(","blockIds":"x"})"),
            "invalid args `blockIds` for command `reorder_blocks`: invalid type: string \"x\", expected a sequence");
  EXPECT_EQ(call("delete_block", id_args("id", block_id)), R"({"ok":null})");
  EXPECT_EQ(call("delete_block", id_args("id", block_id)), R"({"ok":null})");

  const json::Value linked = ok("create_note_from_link", R"({"sourceId":")" + source + R"(","title":"New one"})");
  EXPECT_EQ(text_of(linked, "title"), "New one");
  // A title of spaces counts as no title.
  EXPECT_EQ(err("create_note_from_link", R"({"sourceId":")" + source + R"(","title":"  "})"), "A note needs a title.");
  (void)target;
}

// Takes a note to the trash and back, then removes notes for good by both ways: emptying the trash
// and deleting directly.
TEST_F(NoteCommands, TrashRestoreDeleteAndEmpty) {
  const std::string id = new_note("Alpha");
  EXPECT_EQ(call("trash_document", id_args("id", id)), R"({"ok":null})");
  EXPECT_TRUE(ok("list_documents").as_array().empty());
  const json::Value trashed = ok("list_trashed_documents");
  ASSERT_EQ(trashed.as_array().size(), 1u);
  EXPECT_FALSE(trashed.as_array()[0].find("deleted_at")->is_null());
  // A trashed note leaves the list but can still be read by its id, with `deleted_at` set.
  EXPECT_FALSE(ok("get_document", id_args("id", id)).find("deleted_at")->is_null());
  EXPECT_EQ(call("restore_document", id_args("id", id)), R"({"ok":null})");
  EXPECT_TRUE(ok("get_document", id_args("id", id)).find("deleted_at")->is_null());
  // Restoring an id that names no note succeeds and changes nothing the test can see.
  EXPECT_EQ(call("restore_document", R"({"id":"none"})"), R"({"ok":null})");

  EXPECT_EQ(call("trash_document", id_args("id", id)), R"({"ok":null})");
  // The answer counts the notes removed: the one just trashed, then none on the second call.
  EXPECT_EQ(call("empty_trash"), R"({"ok":1})");
  EXPECT_EQ(call("empty_trash"), R"({"ok":0})");
  // Null now, where the trashed note could still be read above: the row itself is gone.
  EXPECT_EQ(call("get_document", id_args("id", id)), R"({"ok":null})");

  const std::string other = new_note("Beta");
  EXPECT_EQ(call("delete_document", id_args("id", other)), R"({"ok":null})");
  EXPECT_EQ(call("delete_document", id_args("id", other)), R"({"ok":null})");
  EXPECT_EQ(call("list_documents"), R"({"ok":[]})");
}

// Good arguments take each call as far as the storage step, so the prefix in front of SQLite's
// message can be checked. Foreign keys are switched off first because SQLite otherwise deletes the
// rows of a table before dropping it and applies the constraints to that.
TEST_F(NoteCommands, StorageFailuresCarryTheCommandsPrefix) {
  // A database whose tables are gone: every storage step fails.
  run_sql(db(), "PRAGMA foreign_keys = OFF; DROP TABLE blocks; DROP TABLE documents;");
  EXPECT_EQ(err("list_documents"), "Failed to list documents: no such table: documents");
  EXPECT_EQ(err("get_document", R"({"id":"a"})"), "Failed to get document: no such table: documents");
  EXPECT_EQ(err("trash_document", R"({"id":"a"})"), "Failed to move document to the trash: no such table: documents");
  EXPECT_EQ(err("restore_document", R"({"id":"a"})"), "Failed to restore document: no such table: documents");
  EXPECT_EQ(err("delete_document", R"({"id":"a"})"), "Failed to delete document: no such table: documents");
  EXPECT_EQ(err("empty_trash"), "Failed to empty the trash: no such table: documents");
  EXPECT_EQ(err("list_trashed_documents"), "Failed to list the trash: no such table: documents");
  // The block commands reach `blocks` first, so that is the missing table they name.
  EXPECT_EQ(err("get_document_blocks", R"({"documentId":"a"})"), "Failed to get blocks: no such table: blocks");
  EXPECT_EQ(err("reorder_blocks", R"({"documentId":"a","blockIds":["b"]})"),
            "Failed to reorder blocks: no such table: blocks");
}

// Passes one note through a move, a copy and a split, then merges the split-off part into another
// note.
TEST_F(NoteCommands, MoveDuplicateSplitAndMerge) {
  const std::string folder = text_of(ok("create_folder", R"({"name":"Work"})"), "id");
  const std::string target = new_note("Target");
  const std::string plan = new_note("Plan");
  ok("create_block", R"({"documentId":")" + plan + R"(","blockType":"text","content":"See [[Target]]","position":1})");

  EXPECT_EQ(call("move_document", R"({"id":")" + plan + R"(","folderId":")" + folder + R"("})"), R"({"ok":null})");
  EXPECT_EQ(text_of(ok("get_document", id_args("id", plan)), "folder_id"), folder);
  EXPECT_EQ(call("move_document", id_args("id", plan)), R"({"ok":null})");  // no folderId: the root
  EXPECT_TRUE(ok("get_document", id_args("id", plan)).find("folder_id")->is_null());
  // An unknown folder is refused, unlike in `list_documents`, where it gives an empty list.
  EXPECT_EQ(err("move_document", R"({"id":")" + plan + R"(","folderId":"gone"})"), "That folder no longer exists.");
  // The null folder is fine here; the missing `id` is what ends the call.
  EXPECT_EQ(err("move_document", R"({"folderId":null})"),
            "invalid args `id` for command `move_document`: command move_document missing required key id");

  const json::Value copy = ok("duplicate_document", id_args("id", plan));
  EXPECT_NE(text_of(copy, "id"), plan);
  EXPECT_EQ(text_of(copy, "title"), "Plan copy");
  // No check comes before the query, so the message is the prefix with the database's own words
  // for an empty result.
  EXPECT_EQ(err("duplicate_document", R"({"id":"none"})"), "Failed to duplicate document: Query returned no rows");

  // Split at the link block; keepLink absent keeps a link back in the source.
  const json::Value blocks = ok("get_document_blocks", id_args("documentId", plan));
  ASSERT_EQ(blocks.as_array().size(), 2u);
  // Index 0 is the empty block the note was made with; the link was added after it.
  const std::string link_block = text_of(blocks.as_array()[1], "id");
  // The number 1 is not taken for true.
  EXPECT_EQ(err("split_document", R"({"id":")" + plan + R"(","blockId":")" + link_block + R"(","keepLink":1})"),
            "invalid args `keepLink` for command `split_document`: invalid type: integer `1`, expected a boolean");
  EXPECT_EQ(err("split_document", R"({"id":"none","blockId":"x"})"), "Document not found");
  const json::Value split = ok("split_document", R"({"id":")" + plan + R"(","blockId":")" + link_block + R"("})");
  EXPECT_EQ(text_of(*split.find("source"), "id"), plan);
  const std::string created = text_of(*split.find("created"), "id");
  EXPECT_FALSE(created.empty());
  // The split is at the second of two blocks, so one block moves and the empty first one stays.
  EXPECT_EQ(split.find("moved_blocks")->as_uint(), 1u);

  // Merging a note into itself is refused, as the source would end in the trash.
  EXPECT_EQ(err("merge_documents", R"({"sourceId":")" + plan + R"(","targetId":")" + plan + R"("})"),
            "Choose a different note to merge into.");
  EXPECT_EQ(err("merge_documents", R"({"sourceId":")" + created + R"(","targetId":"none"})"),
            "The note to merge into no longer exists.");
  // The split-off note is the source, so the target keeps its id and is the note answered.
  const json::Value merged =
      ok("merge_documents", R"({"sourceId":")" + created + R"(","targetId":")" + target + R"("})");
  EXPECT_EQ(text_of(merged, "id"), target);
  EXPECT_FALSE(ok("get_document", id_args("id", created)).find("deleted_at")->is_null());  // the source is trashed
}

// Starts from two notes with fixed ids: "s" holds an intro block "b0" and a block "b1" that links
// to "t". Known ids let a test name the notes and blocks directly.
class SplitMergeCommands : public CommandTest {
 protected:
  SplitMergeCommands() {
    must(db().insert_document(note("s", "Plan")));
    must(db().insert_document(note("t", "Target")));
    must(db().insert_block(block("b0", "s", "Intro", 0)));
    must(db().insert_block(block("b1", "s", "See [[Target]]", 1)));
  }
  // The qualified name is needed: inside the class, `link_targets` alone finds this member, which
  // takes one argument.
  std::vector<std::string> link_targets(std::string_view id) { return testing_support::link_targets(db(), id); }
};

// Reads the stored targets of both notes after each split, since the link to "t" has to leave with
// its block.
TEST_F(SplitMergeCommands, SplitKeepsTheLinkUnlessToldNotAndRelinksBothNotes) {
  // No keepLink: the split note keeps a link to the new one.
  const json::Value kept = ok("split_document", R"({"id":"s","blockId":"b1"})");
  const std::string kept_id = text_of(*kept.find("created"), "id");
  // "b1" took the link to "t" away with it, so the link to the new note is all that "s" has left.
  EXPECT_EQ(link_targets("s"), std::vector<std::string>{kept_id});
  EXPECT_EQ(link_targets(kept_id), std::vector<std::string>{"t"});

  // The new note's one block is also its first, so splitting there moves everything. With
  // `keepLink` false the note is left with no block and no link.
  const std::string first = must(db().load_blocks(kept_id))[0].id;
  const json::Value without =
      ok("split_document", R"({"id":")" + kept_id + R"(","blockId":")" + first + R"(","keepLink":false})");
  EXPECT_TRUE(must(db().load_blocks(kept_id)).empty());
  EXPECT_TRUE(link_targets(kept_id).empty());
  EXPECT_EQ(link_targets(text_of(*without.find("created"), "id")), std::vector<std::string>{"t"});

  // Refused for the block alone: the note "s" still exists.
  EXPECT_EQ(err("split_document", R"({"id":"s","blockId":"nope","keepLink":true})"),
            "That block is no longer in this note.");
}

// Finds the deepest props that can be stored, 126 levels, then shows that a version holding them
// can be listed and restored.
TEST_F(NoteCommands, PropsTooDeepToBeKeptInAVersionAreRefusedSoEveryVersionRestores) {
  const std::string id = new_note("Deep");
  const std::string block = text_of(ok("get_document_blocks", id_args("documentId", id)).as_array()[0], "id");
  // Builds `levels` objects one inside another: `levels` - 1 openings, an empty innermost object
  // and as many closings. With 3 it gives {"k":{"k":{}}}.
  auto nested = [](int levels) {
    std::string text;
    for (int i = 1; i < levels; ++i) text += R"({"k":)";
    return text + "{}" + std::string(levels - 1, '}');
  };
  // The arguments object wraps the props, so the call is one level deeper than `levels`.
  auto set_props = [&](int levels) { return R"({"id":")" + block + R"(","props":)" + nested(levels) + "}"; };

  // 127 levels fit in the call, whose arguments object makes 128, but a
  // version keeps props two levels deeper than that: refused, nothing written.
  EXPECT_EQ(err("update_block", set_props(127)),
            "Failed to update block: JSON nested more than 126 levels deep cannot be stored");
  // Still the empty object the block started with, so the refusal came before any write.
  EXPECT_EQ(json::to_text(*ok("get_document_blocks", id_args("documentId", id)).as_array()[0].find("props")), "{}");

  // The largest depth accepted: 126 levels and the two a version adds make 128.
  EXPECT_EQ(call("update_block", set_props(126)), R"({"ok":null})");
  const json::Value version = ok("snapshot_document", id_args("id", id));
  const json::Value listed = ok("list_document_versions", id_args("documentId", id));
  ASSERT_EQ(listed.as_array().size(), 1u);
  EXPECT_EQ(listed.as_array()[0].find("block_count")->as_uint(), 1u);

  // Replaces both props and content, so the restore has something to undo.
  EXPECT_EQ(call("update_block", R"({"id":")" + block + R"(","props":{},"content":"changed"})"), R"({"ok":null})");
  ok("restore_document_version", id_args("id", text_of(version, "id")));
  // The answer holds the props three levels down, past what this test reads: look at its text.
  const std::string blocks = call("get_document_blocks", id_args("documentId", id));
  // The closing "}]}" ends the block, the list and the envelope. The search therefore matches when
  // props is the last field of the last block, with its full depth and the content empty again.
  EXPECT_NE(blocks.find(R"("content":"","position":0,"parent_id":null,"props":)" + nested(126) + "}]}"),
            std::string::npos)
      << blocks;
  // The "before restore" version reads back as well.
  const json::Value after = ok("list_document_versions", id_args("documentId", id));
  // One version from the snapshot and one taken by the restore itself; the newer is listed first.
  ASSERT_EQ(after.as_array().size(), 2u);
  EXPECT_EQ(text_of(after.as_array()[0], "reason"), "before restore");
  EXPECT_EQ(after.as_array()[0].find("block_count")->as_uint(), 1u);
}

// Links written before the note they name: they point at whichever note
// answers to their text as notes are made, retitled, given aliases, moved to
// the trash and restored, without the linking notes being edited again.
class LinksBeforeTheirNotes : public NoteCommands {
 protected:
  // A note whose one block holds `text`; its id.
  std::string linker(const std::string& title, const std::string& text) {
    const std::string id = new_note(title);
    // `text` goes into the JSON as it stands, so it must hold no quote or backslash. Position 1
    // puts it after the empty block the note starts with.
    ok("create_block", R"({"documentId":")" + id + R"(","blockType":"text","content":")" + text + R"(","position":1})");
    return id;
  }
  // Reads the links stored in the database, not through a command.
  std::vector<std::string> targets(const std::string& id) { return link_targets(db(), id); }
  // Lets a test compare which notes are linked without depending on the order they come back in.
  static std::vector<std::string> sorted(std::vector<std::string> ids) {
    std::ranges::sort(ids);
    return ids;
  }
  // Asks the `get_backlinks` command, so a link is checked from the linked note's side as well as
  // from the linking one's.
  std::vector<std::string> backlinks(const std::string& id) {
    std::vector<std::string> ids;
    const json::Value listed = ok("get_backlinks", id_args("documentId", id));
    for (const json::Value& note : listed.as_array()) ids.push_back(text_of(note, "id"));
    return ids;
  }
  // `fields` is the inside of a JSON object without its braces. It must hold at least one field,
  // because a comma is put before it.
  void update(const std::string& id, const std::string& fields) {
    EXPECT_EQ(call("update_document", R"({"id":")" + id + "\"," + fields + "}"), R"({"ok":null})") << fields;
  }
};

// Writes the links first and makes the notes after, through different commands that create notes,
// and expects the links to find them.
TEST_F(LinksBeforeTheirNotes, ANewNoteIsLinkedByTheNotesThatNamedIt) {
  const std::string linking = linker("Agenda", "See [[Weekly Sync]], [[weekly sync]] and [[ Plan B ]].");
  const std::string other = linker("Minutes", "Also [[WEEKLY SYNC]].");
  // No note has these titles yet, so nothing is stored as a target.
  EXPECT_EQ(targets(linking), std::vector<std::string>{});

  const std::string weekly = new_note("Weekly Sync");
  // The text names the note twice, in different case, yet it is one target.
  EXPECT_EQ(targets(linking), std::vector<std::string>{weekly});
  EXPECT_EQ(targets(other), std::vector<std::string>{weekly});
  EXPECT_EQ(sorted(backlinks(weekly)), sorted({linking, other}));
  const json::Value graph = ok("get_graph_data");
  // Looks for the two ids side by side, linking note first, which is how the graph text shows the
  // link.
  EXPECT_NE(json::to_text(graph).find("\"" + linking + "\",\"" + weekly + "\""), std::string::npos)
      << json::to_text(graph);

  // A note made from a link, by Markdown import, by a split or as a copy answers as well.
  const std::string from_link =
      text_of(ok("create_note_from_link", R"({"sourceId":")" + other + R"(","title":"Plan B"})"), "id");
  // "[[ Plan B ]]" finds "Plan B": spaces just inside the brackets do not count.
  EXPECT_EQ(sorted(targets(linking)), sorted({weekly, from_link}));
  // "Agenda copy" is the title `duplicate_document` will give the copy of "Agenda" made below.
  const std::string importer = linker("Reader", "[[Imported]] [[Agenda copy]]");
  const std::string imported = text_of(ok("import_markdown", R"({"title":"Imported","markdown":"text"})"), "id");
  const std::string copy = text_of(ok("duplicate_document", id_args("id", linking)), "id");
  EXPECT_EQ(sorted(targets(importer)), sorted({imported, copy}));
}

// Changes titles and aliases of existing notes and checks after each step which note the unchanged
// links reach.
TEST_F(LinksBeforeTheirNotes, ARetitleOrAnAliasPointsTheLinksAtTheNoteThatAnswersNow) {
  const std::string linking = linker("Agenda", "[[Retro]] and [[retro]] and [[Road map]]");
  // The variable is named for the title the note gets next; as "Standup" it answers none of the
  // links in "Agenda".
  const std::string retro = new_note("Standup");
  EXPECT_EQ(targets(linking), std::vector<std::string>{});
  update(retro, R"("title":"Retro")");
  EXPECT_EQ(targets(linking), std::vector<std::string>{retro});

  // Retitled away: "[[Retro]]" is rewritten to the new title, "[[retro]]"
  // names no note now; the link stays through the rewritten one.
  update(retro, R"("title":"Retro done")");
  EXPECT_EQ(targets(linking), std::vector<std::string>{retro});
  // Case is ignored, so "[[retro done]]" reaches the note now titled "Retro done", while
  // "[[standup]]" names nothing until the title changes back.
  const std::string lower_only = linker("Notes", "only [[retro done]] here, and [[standup]]");
  EXPECT_EQ(targets(lower_only), std::vector<std::string>{retro});
  update(retro, R"("title":"Standup")");
  EXPECT_EQ(targets(lower_only), std::vector<std::string>{retro});  // through "[[standup]]" now

  // An alias answers; a title answers before an alias; dropping the alias
  // lets the link go.
  const std::string plans = new_note("Plans");
  // The link reads "[[Road map]]" and the alias "road map", so aliases are matched without regard
  // to case too.
  update(plans, R"("aliases":["road map"])");
  EXPECT_EQ(sorted(targets(linking)), sorted({retro, plans}));
  // This title takes the link from "Plans", although the alias there is still set; trashing the
  // note below gives it back.
  const std::string road_map = new_note("Road Map");
  EXPECT_EQ(sorted(targets(linking)), sorted({retro, road_map}));
  ok("trash_document", id_args("id", road_map));
  EXPECT_EQ(sorted(targets(linking)), sorted({retro, plans}));
  // An empty list clears the aliases.
  update(plans, R"("aliases":[])");
  EXPECT_EQ(targets(linking), std::vector<std::string>{retro});
}

// Two notes share a title apart from case, and one link passes between them as they are trashed
// and restored.
TEST_F(LinksBeforeTheirNotes, TheTrashHandsTheLinksToTheNextNoteOfThatTitleAndARestoreTakesThemBack) {
  const std::string linking = linker("Agenda", "[[Weekly Sync]]");
  const std::string first = new_note("Weekly Sync");
  const std::string second = new_note("weekly sync");
  // The first note is the older one and also the one spelled exactly like the link, so this step
  // does not show which of the two decides.
  EXPECT_EQ(targets(linking), std::vector<std::string>{first});

  ok("trash_document", id_args("id", first));
  EXPECT_EQ(targets(linking), std::vector<std::string>{second});
  // A trashed note loses its backlinks as well as the stored target.
  EXPECT_EQ(backlinks(first), std::vector<std::string>{});
  // The bulk command has to pass links on like the single one. With both notes in the trash, no
  // target is left.
  ok("bulk_trash_documents", R"({"ids":[")" + second + R"("]})");
  EXPECT_EQ(targets(linking), std::vector<std::string>{});

  ok("restore_document", id_args("id", second));
  EXPECT_EQ(targets(linking), std::vector<std::string>{second});
  ok("restore_document", id_args("id", first));
  // The second note is live and holds the link at this point, yet the restored first one takes it
  // over again.
  EXPECT_EQ(targets(linking), std::vector<std::string>{first});

  // A merge moves the merged note to the trash.
  ok("merge_documents", R"({"sourceId":")" + first + R"(","targetId":")" + linking + R"("})");
  // With the first note in the trash again, the link falls back to the second, just as after
  // `trash_document`.
  EXPECT_EQ(targets(linking), std::vector<std::string>{second});
}

// Checks that a restored version updates links in other notes, because it can change the title
// they are matched against.
TEST_F(LinksBeforeTheirNotes, ARestoredVersionAnswersToTheTitleItBringsBack) {
  const std::string linking = linker("Agenda", "[[First title]] [[Second title]]");
  const std::string note = new_note("First title");
  // Taken before the rename, so the version holds "First title".
  const std::string version = text_of(ok("snapshot_document", id_args("id", note)), "id");
  update(note, R"("title":"Second title")");
  // The rename rewrote the first link: both name the second title now.
  EXPECT_EQ(targets(linking), std::vector<std::string>{note});
  // Written after the rename, so nothing rewrites this link, and it names no note until the
  // version is restored.
  const std::string other = linker("Other", "[[First title]]");
  EXPECT_EQ(targets(other), std::vector<std::string>{});
  ok("restore_document_version", id_args("id", version));
  EXPECT_EQ(targets(other), std::vector<std::string>{note});
}

}  // namespace
}  // namespace app

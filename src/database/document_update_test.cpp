/*
 * Runs apply_document_update against a fresh database and compares what is left in the note, its
 * blocks, the links and the writing activity. Notes and blocks are put in place by helpers, and
 * tests that need links beforehand build them with rebuild_document_links. Failures are provoked
 * with fail_writes, which makes writes to a chosen table fail. What survives then shows where the
 * transaction ends: a rename is undone together with its link upkeep, while a change of content
 * stays saved even if the link rebuild after it fails.
 */
#include "database/document_update.h"

#include <gtest/gtest.h>

#include "database/links.h"
#include "json/reader.h"
#include "json/writer.h"
#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "testing/sql.h"
#include "text/clock.h"

namespace db {
namespace {

using namespace testing_support;

class UpdateDocument : public ::testing::Test {
 protected:
  // Must stay above the reference below, since members are initialised in order of declaration and
  // the reference is taken from this one.
  testing_support::FreshDatabase f;
  Database& database = *f;

  // The first dereference takes the query's result and the second the optional note, so the id
  // must belong to a stored note. The copy returned can serve as a snapshot from before a change.
  Document stored(const std::string& id) { return **database.get_document(id); }
};

TEST_F(UpdateDocument, OnlyAnIdStillTouchesRelinksAndRecordsActivity) {
  const std::string target = add_note(database, "Target");
  const std::string id = add_note(database, "Note");
  add_block(database, id, "[[Target]]");
  const Document before = stored(id);

  // With no field given the title and aliases are unchanged, so this takes the path that commits
  // the note first and rebuilds its links afterwards.
  ASSERT_TRUE(apply_document_update(database, id, {}));
  Document after = stored(id);
  EXPECT_NE(after.updated_at, before.updated_at);
  EXPECT_EQ(link_targets(database, id), std::vector<std::string>{target});
  EXPECT_EQ(activity_rows(database), (std::vector<std::pair<std::string, std::string>>{{text::today_text(), id}}));
  // The new time is replaced by the old one so that a single comparison covers all the remaining
  // fields.
  after.updated_at = before.updated_at;
  EXPECT_EQ(after, before);
}

TEST_F(UpdateDocument, LaysGivenFieldsOverTheStoredNote) {
  // The folder has to exist, because folder_id is a foreign key and the update would otherwise be
  // refused.
  run_sql(database, "INSERT INTO folders (id, name, created_at) VALUES ('f1', 'F', 'x')");
  const std::string id = add_note(database, "Old");
  trash(database, id);
  DocumentUpdate update;
  update.title = "  [[odd]] title ";  // stored exactly as sent
  update.content = "free text";
  update.folder_id = "f1";
  // Tags keep their order and their duplicates, unlike the aliases below.
  update.tags = {"b", "a", "b"};
  update.is_favorite = true;
  update.is_daily = true;
  // The name is trimmed to "Status" and the property with a null value is dropped.
  update.properties = *json::parse(R"({" Status ":"draft","drop":null})");
  // Cleaning removes the outer spaces, quotes and brackets, leaving Road Map. The second entry
  // differs from it only in case, so it counts as a duplicate and the first spelling stays.
  update.aliases = {" \"[[Road Map]]\" ", "road map"};
  ASSERT_TRUE(apply_document_update(database, id, update));

  const Document note = stored(id);
  EXPECT_EQ(note.title, "  [[odd]] title ");
  EXPECT_EQ(note.content, "free text");
  EXPECT_EQ(note.folder_id, "f1");
  EXPECT_EQ(note.tags, (std::vector<std::string>{"b", "a", "b"}));
  EXPECT_TRUE(note.is_favorite);
  EXPECT_TRUE(note.is_daily);
  EXPECT_EQ(json::to_text(note.properties), R"({"Status":"draft"})");
  EXPECT_EQ(note.aliases, std::vector<std::string>{"Road Map"});
  EXPECT_TRUE(note.deleted_at.has_value());  // still in the trash
  EXPECT_EQ(note.created_at, "2026-01-01T00:00:00+00:00");
}

TEST_F(UpdateDocument, RefusalsChangeNothing) {
  const std::string id = add_note(database, "Keep");
  const Document before = stored(id);

  // Each case also changes the title, so a refusal that came after a partial write would show in
  // the stored note.
  struct Case {
    DocumentUpdate update;
    std::string message;
  };
  std::vector<Case> cases;
  {
    DocumentUpdate u;
    u.title = "Changed";
    u.properties = json::Value(json::Array{});
    u.aliases = std::vector<std::string>{"bad|alias"};
    cases.push_back({u, "Properties must be a JSON object."});  // properties are checked first
  }
  {
    // The same alias as before but without properties, so now the alias check gives the answer.
    DocumentUpdate u;
    u.title = "Changed";
    u.aliases = std::vector<std::string>{"bad|alias"};
    cases.push_back({u, "Alias 'bad|alias' cannot contain [ ] | # or line breaks."});
  }
  {
    DocumentUpdate u;
    u.title = "Changed";
    u.folder_id = "no-such-folder";
    // An unknown folder passes the checks made beforehand and is refused by SQLite when the row is
    // written, hence the prefix and the engine's own text.
    cases.push_back({u, "Failed to update document: FOREIGN KEY constraint failed"});
  }
  for (const Case& c : cases) {
    auto result = apply_document_update(database, id, c.update);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.message);
    // The cases share one note and one snapshot, and the comparison includes updated_at, so even a
    // new time would count as a change.
    EXPECT_EQ(stored(id), before);
  }
  // Activity is recorded after the commit, a point that no refused update reaches.
  EXPECT_TRUE(activity_rows(database).empty());
  EXPECT_EQ(error_of(apply_document_update(database, "no-such-note", {})), "Document not found");
}

TEST_F(UpdateDocument, RenameRewritesLinksAndRelinksTheChangedNotes) {
  const std::string renamed = add_note(database, "Plan");
  const std::string other = add_note(database, "Other");
  const std::string binned = add_note(database, "Binned");
  trash(database, binned);
  // Two spellings of the same name: the rewrite replaces the one that matches the old title
  // exactly and leaves the lower-case one.
  const std::string other_block = add_block(database, other, "[[Plan]] and [[plan]]");
  // A note in the trash has its links rewritten too, so that they are right if it is restored.
  add_block(database, binned, "[[Plan]]");
  add_block(database, renamed, "[[Plan]] [[Other]]");
  // Kept to show that rewriting a link inside a note does not count as an edit of that note.
  const std::string other_updated_at = stored(other).updated_at;

  DocumentUpdate update;
  update.title = "Road map";
  ASSERT_TRUE(apply_document_update(database, renamed, update));
  EXPECT_EQ((*database.get_block(other_block))->content, "[[Road map]] and [[plan]]");
  // The rewritten notes were rebuilt: their links now resolve the new title.
  EXPECT_EQ(link_targets(database, other), std::vector<std::string>{renamed});
  EXPECT_EQ(link_targets(database, binned), std::vector<std::string>{renamed});
  // The note's own [[Plan]] now names the note itself and gives no link, so only the one to Other
  // remains.
  EXPECT_EQ(link_targets(database, renamed), std::vector<std::string>{other});  // no self link
  // Only the renamed note is touched and recorded.
  EXPECT_EQ(stored(other).updated_at, other_updated_at);
  EXPECT_EQ(activity_rows(database), (std::vector<std::pair<std::string, std::string>>{{text::today_text(), renamed}}));
}

TEST_F(UpdateDocument, ARenameRepointsOnlyTheLinksThatMeantTheRenamedNote) {
  // A link [[Alpha]] means the live note that answers to "Alpha" (a title
  // before an alias, the note stored first among equals). Renaming another
  // note away from "Alpha" leaves the links of a namesake alone.
  struct Case {
    const char* what;
    bool namesake_first;     // the other note is stored before the renamed one
    bool namesake_by_alias;  // it answers to "Alpha" by an alias, not its title
    bool renamed_in_trash;
    bool link_stays;
  };
  const Case cases[] = {
      {"a namesake stored first keeps its links", true, false, false, true},
      {"a namesake stored later never had them", false, false, false, false},
      {"an alias loses to the renamed note's title", true, true, false, false},
      {"a note in the trash is meant by no link", false, false, true, true},
  };
  for (const Case& c : cases) {
    testing_support::FreshDatabase fresh;
    Database& d = *fresh;
    std::string namesake, renamed;
    // Called either before or after the renamed note is added, which decides which of the two is
    // stored first.
    const auto add_namesake = [&] {
      namesake = c.namesake_by_alias ? add_note(d, "Real", {"Alpha"}) : add_note(d, "Alpha");
    };
    if (c.namesake_first) add_namesake();
    // Added under another title, so its place in the storage order is settled before it takes the
    // name Alpha.
    renamed = add_note(d, "Untitled");
    if (!c.namesake_first) add_namesake();
    const std::string linking = add_note(d, "Linking");
    const std::string block = add_block(d, linking, "see [[Alpha]]");

    DocumentUpdate typed;
    typed.title = "Alpha";  // the title typed so far, saved at a pause
    ASSERT_TRUE(apply_document_update(d, renamed, typed)) << c.what;
    if (c.renamed_in_trash) trash(d, renamed);
    // Trashing happens after the rename, so the links are rebuilt here to reflect which note
    // answers to the name at this point.
    ASSERT_TRUE(rebuild_document_links(d, linking)) << c.what;
    // In the first and last cases this is the namesake; in the two between it is the renamed note,
    // being stored earlier or winning by its title over an alias.
    const std::vector<std::string> meant = link_targets(d, linking);

    typed.title = "Alphabet";
    // The step under test: the note gives up the name Alpha, and the link's text may change only
    // if the link meant this note.
    ASSERT_TRUE(apply_document_update(d, renamed, typed)) << c.what;
    EXPECT_EQ((*d.get_block(block))->content, c.link_stays ? "see [[Alpha]]" : "see [[Alphabet]]") << c.what;
    EXPECT_EQ(link_targets(d, linking), meant) << c.what;  // the link still means the note it meant
    auto backlinks = d.list_backlinks(meant.empty() ? renamed : meant.front());
    ASSERT_TRUE(backlinks) << c.what;
    EXPECT_EQ(backlinks->size(), meant.empty() ? 0u : 1u) << c.what;
  }
}

TEST_F(UpdateDocument, AFailedRenameLeavesTheTitleAsItWas) {
  // The title and the links that spell it change together or not at all.
  const std::string id = add_note(database, "Plan");
  const std::string block = add_block(database, id, "[[Plan]]");
  // The rename has to update the block's text, so this makes it fail after the note's row has been
  // written within the same transaction.
  fail_writes(database, "blocks", "UPDATE");
  DocumentUpdate update;
  update.title = "Road map";
  update.content = "changed with it";
  auto result = apply_document_update(database, id, update);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Failed to update links after rename: injected failure");
  EXPECT_EQ(stored(id).title, "Plan");
  // The content sent along with the title is undone too, since a rename is a single transaction
  // for all the fields given.
  EXPECT_EQ(stored(id).content, "");
  EXPECT_EQ((*database.get_block(block))->content, "[[Plan]]");
  EXPECT_TRUE(activity_rows(database).empty());
}

TEST_F(UpdateDocument, ARenameWhoseUpkeepFailsPartWayRewritesNoLinkAnywhere) {
  // The links of every linking note are rewritten and rebuilt together: a
  // failure at the last note leaves the first as it was.
  struct Case {
    const char* what;
    const char* table;
    const char* event;
    const char* when;
    const char* error;
  };
  const Case cases[] = {
      {"the last block's rewrite", "blocks", "UPDATE", "old.content LIKE 'last%'",
       "Failed to update links after rename: injected failure"},
      {"the last note's link rebuild", "links", "INSERT",
       "new.source_document_id = (SELECT document_id FROM blocks "
       "WHERE content LIKE 'last%')",
       "Failed to create wikilink: injected failure"},
  };
  for (const Case& c : cases) {
    testing_support::FreshDatabase fresh;
    Database& d = *fresh;
    const std::string renamed = add_note(d, "Plan");
    const std::string first = add_note(d, "First");
    const std::string last = add_note(d, "Last");
    const std::string first_block = add_block(d, first, "first [[Plan]]");
    const std::string last_block = add_block(d, last, "last [[Plan]]");
    // Links are built before the failure is set up, so there are existing rows that must come back
    // unchanged.
    ASSERT_TRUE(rebuild_document_links(d, first));
    ASSERT_TRUE(rebuild_document_links(d, last));
    // The condition limits the failure to the last note's row, so writes for the first note are
    // let through and only the rollback can undo them.
    fail_writes(d, c.table, c.event, c.when);
    DocumentUpdate update;
    update.title = "Road map";
    // The message depends on the step that failed: the rewrite of a block carries the rename
    // prefix, while the link rebuild reports its own error.
    EXPECT_EQ(error_of(apply_document_update(d, renamed, update)), c.error) << c.what;
    EXPECT_EQ((*d.get_block(first_block))->content, "first [[Plan]]") << c.what;
    EXPECT_EQ((*d.get_block(last_block))->content, "last [[Plan]]") << c.what;
    EXPECT_EQ(link_targets(d, first), std::vector<std::string>{renamed}) << c.what;
  }
}

TEST_F(UpdateDocument, ALinkRebuildFailureIsTheAnswer) {
  const std::string target = add_note(database, "Target");
  const std::string id = add_note(database, "Note");
  add_block(database, id, "[[Target]]");
  fail_writes(database, "links");
  DocumentUpdate update;
  // Only the content changes, so the note is committed before its links are rebuilt.
  update.content = "kept";
  auto result = apply_document_update(database, id, update);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Failed to create wikilink: injected failure");
  // The caller gets an error although the text is saved, so a failure from this function does not
  // mean that nothing was written.
  EXPECT_EQ(stored(id).content, "kept");
}

TEST_F(UpdateDocument, AFailedActivityRecordingIsIgnored) {
  const std::string id = add_note(database, "Note");
  fail_writes(database, "writing_activity");
  // Recording the activity is the last step, after the commit and the link rebuild, and its
  // failure does not reach the caller.
  EXPECT_TRUE(apply_document_update(database, id, {}));
}

}  // namespace
}  // namespace db

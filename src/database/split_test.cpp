/*
 * Tests splitting a note through the public Database methods on a fresh database. Tests build a
 * source note with numbered blocks, split it at one of them, then load both notes again to compare
 * ids, positions, parents and titles. The refusal and failure tests instead compare a dump taken
 * before with one taken after, since a split that fails must leave no trace.
 */
#include <gtest/gtest.h>

#include "database/database.h"
#include "database/version_records.h"
#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "testing/sql.h"

namespace db {
namespace {

using namespace testing_support;

// A note titled `title` whose blocks <id>-b0.. stand at positions 0, 1, ...
void add_note_with_blocks(Database& database, const std::string& id, std::string title, int blocks) {
  must(database.insert_document(note(id, std::move(title))));
  for (int i = 0; i < blocks; ++i) {
    must(database.insert_block(block(id + "-b" + std::to_string(i), id, "B" + std::to_string(i), i)));
  }
}

// Other notes by title, each live or in the trash.
void other_notes(Database& database, const std::string& prefix,
                 const std::vector<std::pair<std::string, bool>>& notes) {
  // Trashed notes use up a number too, so the ids stay distinct within a prefix.
  int n = 0;
  for (const auto& [title, trashed] : notes) {
    const std::string id = prefix + "-other" + std::to_string(n++);
    must(database.insert_document(note(id, title)));
    if (trashed) must(database.trash_document(id));
  }
}

class Split : public ::testing::Test {
 protected:
  // The note "s" titled `title` with blocks b0..b4 at positions 0..4.
  void five_blocks(std::string title = "Plan") {
    must(f->insert_document(note("s", std::move(title))));
    for (int i = 0; i < 5; ++i) {
      must(f->insert_block(block("b" + std::to_string(i), "s", "B" + std::to_string(i), i)));
    }
  }

  testing_support::FreshDatabase f;
};

// Splitting b0..b4 at b2 moves three blocks, renumbered from 0, and leaves b0, b1 and a new link
// block at position 2.
TEST_F(Split, MovesTheBlockAndEverythingAfterItAndLeavesALink) {
  five_blocks();
  auto result = f->split_document("s", "b2", true);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->moved_blocks, 3u);
  EXPECT_EQ(result->created.title, "Plan (part 2)");

  auto moved = must(f->load_blocks(result->created.id));
  EXPECT_EQ(ids(moved), (std::vector<std::string>{"b2", "b3", "b4"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(moved[i].position, i);

  auto kept = must(f->load_blocks("s"));
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(ids(kept)[0], "b0");
  EXPECT_EQ(ids(kept)[1], "b1");
  EXPECT_EQ(kept[2].block_type, "text");
  EXPECT_EQ(kept[2].content, "[[Plan (part 2)]]");
  EXPECT_EQ(kept[2].position, 2);
  EXPECT_EQ(kept[2].parent_id, std::nullopt);
  EXPECT_EQ(kept[2].props, json::Object{});

  EXPECT_EQ(result->source.id, "s");
  // Both notes are stamped with the same `now`, so the times match exactly.
  EXPECT_EQ(result->source.updated_at, result->created.created_at);
  auto versions = must(f->list_document_versions("s"));
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(versions[0].reason, "before split");
  // Five, not two: the version was taken before the blocks moved.
  EXPECT_EQ(versions[0].block_count, 5u);
}

TEST_F(Split, WithoutTheLinkAndAtTheFirstBlock) {
  five_blocks();
  auto result = f->split_document("s", "b3", false);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(ids(must(f->load_blocks("s"))), (std::vector<std::string>{"b0", "b1", "b2"}));

  // The first split left b0, b1 and b2 here, so this one moves three. "Plan (part 2)" is in use by
  // then, which is why the link is compared with the title actually given.
  auto all = f->split_document("s", "b0", true);
  ASSERT_TRUE(all) << all.error();
  EXPECT_EQ(all->moved_blocks, 3u);
  auto left = must(f->load_blocks("s"));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].content, "[[" + all->created.title + "]]");
  // Nothing stayed behind, so the link starts again at 0.
  EXPECT_EQ(left[0].position, 0);
}

TEST_F(Split, TheNewNoteTakesTheFirstFreeTitle) {
  struct Case {
    const char* name;
    std::string title;
    std::vector<std::pair<std::string, bool>> others;  // title, in the trash
    std::string expected;
  };
  // Lists the base and its numbered forms up to `last`. With 48 that makes 48 titles and leaves
  // "(49)" free; with 49 no candidate is left.
  auto numbered = [](const std::string& base, int last) {
    std::vector<std::pair<std::string, bool>> titles = {{base, false}};
    for (int n = 2; n <= last; ++n) titles.push_back({base + " (" + std::to_string(n) + ")", false});
    return titles;
  };
  // Each case has a base of its own, so the cases share one database.
  const Case cases[] = {
      {"free", "Plan", {}, "Plan (part 2)"},
      {"taken, ignoring ASCII case", "Taken", {{"taken (PART 2)", false}}, "Taken (part 2) (2)"},
      {"the trash does not count", "Bin", {{"Bin (part 2)", true}}, "Bin (part 2)"},
      {"other letters compare exactly", "\u00c9t\u00e9", {{"\u00c9T\u00c9 (part 2)", false}}, "\u00c9t\u00e9 (part 2)"},
      {"the title is trimmed", "  Trim \n", {}, "Trim (part 2)"},
      {"a blank title", "  \t", {}, "(part 2)"},
      {"up to the 49th", "Many", numbered("Many (part 2)", 48), "Many (part 2) (49)"},
  };
  // The number gives each case its own note id, and the block and other-note ids are built from
  // it.
  int k = 0;
  for (const auto& c : cases) {
    const std::string id = "s" + std::to_string(k++);
    add_note_with_blocks(*f, id, c.title, 1);
    other_notes(*f, id, c.others);
    // Split without a link, as only the title matters here.
    auto result = f->split_document(id, id + "-b0", false);
    ASSERT_TRUE(result) << c.name << ": " << result.error();
    EXPECT_EQ(result->created.title, c.expected) << c.name;
  }

  // All 49 taken: the base, a hyphen and a new id.
  add_note_with_blocks(*f, "all", "All", 1);
  other_notes(*f, "all", numbered("All (part 2)", 49));
  auto result = f->split_document("all", "all-b0", false);
  ASSERT_TRUE(result) << result.error();
  const std::string& title = result->created.title;
  // "All (part 2)-" has 13 characters and the id 36.
  ASSERT_EQ(title.size(), std::string("All (part 2)-").size() + 36);
  EXPECT_EQ(title.substr(0, 13), "All (part 2)-");
  // In the 8-4-4-4-12 layout the version digit follows 8 + 1 + 4 + 1 characters, so it has index
  // 14 within the id.
  EXPECT_EQ(title[13 + 14], '4');  // a version-4 id
}

// Calls move_blocks_to_new_document directly, because split_document adds "(part 2)" and would not
// ask for the source's own title. With no blocks to move, the call just creates the note.
TEST_F(Split, TheSourceNoteItselfDoesNotTakeATitle) {
  must(f->insert_document(note("s", "Plan")));
  auto created = must(f->move_blocks_to_new_document("Plan", "s", std::nullopt, {}, json::Object{},
                                                     "2026-02-02T00:00:00+00:00", {}, false));
  EXPECT_EQ(created.title, "Plan");
}

// By position the blocks are root, stays, cut, head, follows, so a split at "cut" separates two
// parent links and keeps one whole. "head" is inserted ahead of its place because its children
// need it to exist.
TEST_F(Split, ParentsStayWithinEachNote) {
  must(f->insert_document(note("s", "Plan")));
  must(f->insert_block(block("root", "s", "Root", 0)));
  must(f->insert_block(block("head", "s", "Head", 3)));
  must(f->insert_block(block("stays", "s", "Stays", 1, "head")));      // stays; its parent moves
  must(f->insert_block(block("cut", "s", "Cut", 2, "root")));          // moves; its parent stays
  must(f->insert_block(block("follows", "s", "Follows", 4, "head")));  // moves with its parent

  auto result = f->split_document("s", "cut", false);
  ASSERT_TRUE(result) << result.error();
  auto moved = must(f->load_blocks(result->created.id));
  EXPECT_EQ(ids(moved), (std::vector<std::string>{"cut", "head", "follows"}));
  EXPECT_EQ(moved[0].parent_id, std::nullopt);
  // The link from "follows" to "head" survives although "head" is moved after "cut": parents are
  // repaired only once all the blocks have moved.
  EXPECT_EQ(moved[2].parent_id, "head");
  auto kept = must(f->load_blocks("s"));
  EXPECT_EQ(ids(kept), (std::vector<std::string>{"root", "stays"}));
  EXPECT_EQ(kept[1].parent_id, std::nullopt);
  // No block names a parent in the other note: either can go on its own.
  must(f->delete_document(result->created.id));
}

// Gives the source a value in the fields that must not be carried over as well, so that an empty
// one in the new note means something.
TEST_F(Split, TheNewNoteCarriesFolderTagsAndPropertiesOnly) {
  run_sql(*f, "INSERT INTO folders (id, name, created_at) VALUES ('f', 'F', 't')");
  Document d = note("s", "Plan");
  d.content = "source text";
  d.folder_id = "f";
  d.tags = {"a", "b"};
  d.properties = json::Object{{"k", 1}};
  d.template_id = "meeting";
  d.is_favorite = d.is_daily = true;
  d.aliases = {"p"};
  must(f->insert_document(d));
  must(f->insert_block(block("b0", "s", "B0", 0)));

  auto result = f->split_document("s", "b0", true);
  ASSERT_TRUE(result) << result.error();
  const Document& c = result->created;
  EXPECT_EQ(c.content, "");
  EXPECT_EQ(c.folder_id, "f");
  EXPECT_EQ(c.tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(c.properties, (json::Object{{"k", 1}}));
  EXPECT_EQ(c.template_id, std::nullopt);
  EXPECT_FALSE(c.is_favorite);
  EXPECT_FALSE(c.is_daily);
  EXPECT_TRUE(c.aliases.empty());
  EXPECT_EQ(c.deleted_at, std::nullopt);
  EXPECT_EQ(c.created_at, c.updated_at);
  // The returned note must equal the stored one in full, not only in the fields checked above.
  EXPECT_EQ(*must(f->get_document(c.id)), c);
}

// Covers three refusals: a block that exists but in another note, an unknown note, and a trashed
// one. The trashed note has no block "b0", yet the answer is about restoring it, because that
// check comes first.
TEST_F(Split, RefusalsChangeNothing) {
  five_blocks();
  must(f->insert_document(note("other", "Other")));
  must(f->insert_block(block("foreign", "other", "F", 0)));
  must(f->insert_document(note("trashed", "T")));
  must(f->trash_document("trashed"));
  const std::string before = dump(*f);
  EXPECT_EQ(f->split_document("s", "foreign", true).error(), "That block is no longer in this note.");
  EXPECT_EQ(f->split_document("nobody", "b0", true).error(), "Document not found");
  EXPECT_EQ(f->split_document("trashed", "b0", true).error(), "Restore this note before splitting it.");
  EXPECT_EQ(dump(*f), before);
}

// The link block is the last row written, so by then the snapshot, the new note and the moved
// blocks are all in place and have to be undone.
TEST_F(Split, AFailureAtTheLastStatementChangesNothing) {
  five_blocks();
  // Moving blocks is an UPDATE, so only the insert of a text beginning with "[[" meets this
  // condition.
  fail_writes(*f, "blocks", "INSERT", "NEW.content LIKE '[[%'");
  const std::string before = dump(*f);
  EXPECT_EQ(f->split_document("s", "b1", true).error(), "Failed to split the note: injected failure");
  EXPECT_EQ(dump(*f), before);
}

}  // namespace
}  // namespace db

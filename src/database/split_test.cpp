#include <gtest/gtest.h>

#include "database/database.h"
#include "database/rewrite_test_support.h"
#include "database/version_records.h"
#include "testing/temp_dir.h"

namespace db {
namespace {

using namespace test_support;

// A note "s" titled `title` with blocks b0..b4 at positions 0..4.
void add_five_blocks(Database& database, std::string title = "Plan") {
  must(database.insert_document(note("s", std::move(title))));
  for (int i = 0; i < 5; ++i) {
    must(database.insert_block(block("b" + std::to_string(i), "s", "B" + std::to_string(i), i)));
  }
}

// Other notes by title, each live or in the trash.
void other_notes(Database& database, const std::vector<std::pair<std::string, bool>>& notes) {
  int n = 0;
  for (const auto& [title, trashed] : notes) {
    const std::string id = "o" + std::to_string(n++);
    must(database.insert_document(note(id, title)));
    if (trashed) must(database.trash_document(id));
  }
}

std::string split_title(Database& database) {
  auto result = database.split_document("s", "b2", false);
  EXPECT_TRUE(result) << result.error();
  return result ? result->created.title : std::string();
}

class Split : public ::testing::Test {
 protected:
  void five_blocks(std::string title = "Plan") { add_five_blocks(*f, std::move(title)); }

  testing_support::FreshDatabase f;
};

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
  EXPECT_EQ(result->source.updated_at, result->created.created_at);
  auto versions = must(f->list_document_versions("s"));
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(versions[0].reason, "before split");
  EXPECT_EQ(versions[0].block_count, 5u);
}

TEST_F(Split, WithoutTheLinkAndAtTheFirstBlock) {
  five_blocks();
  auto result = f->split_document("s", "b3", false);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(ids(must(f->load_blocks("s"))), (std::vector<std::string>{"b0", "b1", "b2"}));

  auto all = f->split_document("s", "b0", true);
  ASSERT_TRUE(all) << all.error();
  EXPECT_EQ(all->moved_blocks, 3u);
  auto left = must(f->load_blocks("s"));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].content, "[[" + all->created.title + "]]");
  EXPECT_EQ(left[0].position, 0);
}

TEST_F(Split, TheNewNoteTakesTheFirstFreeTitle) {
  struct Case {
    const char* name;
    std::string title;
    std::vector<std::pair<std::string, bool>> others;  // title, in the trash
    std::string expected;
  };
  std::vector<std::pair<std::string, bool>> all_taken = {{"Plan (part 2)", false}};
  for (int n = 2; n <= 49; ++n) all_taken.push_back({"Plan (part 2) (" + std::to_string(n) + ")", false});
  const Case cases[] = {
      {"free", "Plan", {}, "Plan (part 2)"},
      {"taken, ignoring ASCII case", "Plan", {{"plan (PART 2)", false}}, "Plan (part 2) (2)"},
      {"the trash does not count", "Plan", {{"Plan (part 2)", true}}, "Plan (part 2)"},
      {"other letters compare exactly", "\u00c9t\u00e9", {{"\u00c9T\u00c9 (part 2)", false}}, "\u00c9t\u00e9 (part 2)"},
      {"the title is trimmed", "  Plan \n", {}, "Plan (part 2)"},
      {"a blank title", "  \t", {}, "(part 2)"},
      {"up to the 49th", "Plan", std::vector(all_taken.begin(), all_taken.end() - 1), "Plan (part 2) (49)"},
  };
  for (const auto& c : cases) {
    testing_support::FreshDatabase g;
    add_five_blocks(*g, c.title);
    other_notes(*g, c.others);
    EXPECT_EQ(split_title(*g), c.expected) << c.name;
  }

  // All 49 taken: the base, a hyphen and a new id.
  five_blocks();
  other_notes(*f, all_taken);
  const std::string title = split_title(*f);
  ASSERT_EQ(title.size(), std::string("Plan (part 2)-").size() + 36);
  EXPECT_EQ(title.substr(0, 14), "Plan (part 2)-");
  EXPECT_EQ(title[14 + 14], '4');  // a version-4 id
}

TEST_F(Split, TheSourceNoteItselfDoesNotTakeATitle) {
  must(f->insert_document(note("s", "Plan")));
  auto created = must(f->move_blocks_to_new_document("Plan", "s", std::nullopt, {}, json::Object{},
                                                     "2026-02-02T00:00:00+00:00", {}, false));
  EXPECT_EQ(created.title, "Plan");
}

TEST_F(Split, ParentsStayWithinEachNote) {
  must(f->insert_document(note("s", "Plan")));
  must(f->insert_block(block("root", "s", "Root", 0)));
  must(f->insert_block(block("head", "s", "Head", 3)));
  must(f->insert_block(block("stays", "s", "Stays", 1, "head")));    // stays; its parent moves
  must(f->insert_block(block("cut", "s", "Cut", 2, "root")));        // moves; its parent stays
  must(f->insert_block(block("follows", "s", "Follows", 4, "head")));  // moves with its parent

  auto result = f->split_document("s", "cut", false);
  ASSERT_TRUE(result) << result.error();
  auto moved = must(f->load_blocks(result->created.id));
  EXPECT_EQ(ids(moved), (std::vector<std::string>{"cut", "head", "follows"}));
  EXPECT_EQ(moved[0].parent_id, std::nullopt);
  EXPECT_EQ(moved[2].parent_id, "head");
  auto kept = must(f->load_blocks("s"));
  EXPECT_EQ(ids(kept), (std::vector<std::string>{"root", "stays"}));
  EXPECT_EQ(kept[1].parent_id, std::nullopt);
  // No block names a parent in the other note: either can go on its own.
  must(f->delete_document(result->created.id));
}

TEST_F(Split, ParentsStayWithinEachNote) {
  must(f->insert_document(note("s", "Plan")));
  must(f->insert_block(block("root", "s", "Root", 0)));
  must(f->insert_block(block("head", "s", "Head", 1)));
  must(f->insert_block(block("stays-child", "s", "Stays", 2, "head")));  // stays, parent moves
  must(f->insert_block(block("cut", "s", "Cut", 3, "root")));            // moves, parent stays
  // Stored before "head" moved? No: positions put "head" first; reorder so it moves.
  run_sql(*f, "UPDATE blocks SET position = 4 WHERE id = 'head'");
  must(f->insert_block(block("moved-child", "s", "Moved", 5, "head")));  // moves with its parent

  auto result = f->split_document("s", "cut", false);
  ASSERT_TRUE(result) << result.error();
  auto moved = must(f->load_blocks(result->created.id));
  EXPECT_EQ(ids(moved), (std::vector<std::string>{"cut", "head", "moved-child"}));
  EXPECT_EQ(moved[0].parent_id, std::nullopt);
  EXPECT_EQ(moved[2].parent_id, "head");
  auto kept = must(f->load_blocks("s"));
  EXPECT_EQ(ids(kept), (std::vector<std::string>{"root", "stays-child"}));
  EXPECT_EQ(kept[1].parent_id, std::nullopt);
  // With no parent in another note, each note can be restored and deleted on its own.
  must(f->delete_document(result->created.id));
}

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
  EXPECT_EQ(*must(f->get_document(c.id)), c);
}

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

TEST_F(Split, AFailureAtTheLastStatementChangesNothing) {
  five_blocks();
  fail_when(*f, "INSERT", "blocks", "NEW.content LIKE '[[%'");
  const std::string before = dump(*f);
  EXPECT_EQ(f->split_document("s", "b1", true).error(), "Failed to split the note: injected failure");
  EXPECT_EQ(dump(*f), before);
}

}  // namespace
}  // namespace db

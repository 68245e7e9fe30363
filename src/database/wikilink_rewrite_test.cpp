/*
 * Checks the rewrite of wiki links after a rename, through the database method that opens its own
 * transaction. Each test adds notes and blocks, rewrites from one title to another, and then
 * compares the block texts and the ids of the changed notes. Both the links that must change and
 * the near matches that must stay are covered.
 */
#include <gtest/gtest.h>

#include "database/database.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"

namespace db {
namespace {

using namespace testing_support;

// For ids that exist only: both the result and the block in it are used unchecked.
std::string block_text(Database& database, const std::string& id) { return (*database.get_block(id))->content; }

TEST(RewriteWikilinks, RewritesTheExactOldFormEverywhereAndNothingElse) {
  testing_support::FreshDatabase f;
  Database& database = *f;
  const std::string renamed = add_note(database, "Plan");
  const std::string other = add_note(database, "Other");
  const std::string binned = add_note(database, "Binned");
  trash(database, binned);

  struct Case {
    std::string note;
    const char* before;
    const char* after;
  };
  // The fourth case differs from the old form by letter case, inner spaces, an alias or a heading,
  // and stays. In the fifth the exact form sits inside a third pair of brackets and is still
  // replaced.
  const Case cases[] = {
      {other, "see [[Plan]] and [[Plan]]", "see [[Road map]] and [[Road map]]"},
      {binned, "[[Plan]]", "[[Road map]]"},               // notes in the trash too
      {renamed, "self: [[Plan]]", "self: [[Road map]]"},  // and the renamed note itself
      {other, "[[plan]] [[ Plan ]] [[Plan|x]] [[Plan#h]]", "[[plan]] [[ Plan ]] [[Plan|x]] [[Plan#h]]"},
      {other, "@[Plan](doc:x) [[[Plan]]]", "@[Plan](doc:x) [[[Road map]]]"},
  };
  std::vector<std::string> blocks;
  for (const Case& c : cases) blocks.push_back(add_block(database, c.note, c.before));
  // Read after the blocks are added, so that only the rewrite could still move it.
  const std::string untouched_updated_at = (*database.get_document(other))->updated_at;

  // The padding shows that both titles are trimmed before the patterns are built.
  auto changed = database.rewrite_wikilinks("  Plan ", "Road map ");
  ASSERT_TRUE(changed) << changed.error().message;
  for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(block_text(database, blocks[i]), cases[i].after) << i;
  // Each note once, in the order the rows came; only block text changed.
  std::vector<std::string> sorted_changed = *changed;
  // The query sets no row order, so the ids are sorted before comparing. "other" has two changed
  // blocks and must appear once.
  std::sort(sorted_changed.begin(), sorted_changed.end());
  std::vector<std::string> expected = {renamed, other, binned};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted_changed, expected);
  EXPECT_EQ((*database.get_document(other))->updated_at, untouched_updated_at);
}

TEST(RewriteWikilinks, NothingToDoForAnEmptyOrUnchangedTrimmedTitle) {
  testing_support::FreshDatabase f;
  Database& database = *f;
  const std::string note = add_note(database, "Plan");
  // Holds "[[]]" and "[[ ]]", which an empty or blank old title might otherwise match.
  const std::string block = add_block(database, note, "[[Plan]] [[]] [[ ]]");
  for (auto [from, to] : {std::pair{"Plan", "Plan  "}, std::pair{"", "New"}, std::pair{"   ", "New"}}) {
    auto changed = database.rewrite_wikilinks(from, to);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->empty()) << from;
  }
  EXPECT_EQ(block_text(database, block), "[[Plan]] [[]] [[ ]]");
}

TEST(RewriteWikilinks, ChangingOnlyTheLetterCaseRewrites) {
  testing_support::FreshDatabase f;
  Database& database = *f;
  const std::string note = add_note(database, "plan");
  const std::string block = add_block(database, note, "[[plan]]");
  auto changed = database.rewrite_wikilinks("plan", "Plan");
  ASSERT_TRUE(changed);
  EXPECT_EQ(*changed, std::vector<std::string>{note});
  EXPECT_EQ(block_text(database, block), "[[Plan]]");
}

}  // namespace
}  // namespace db

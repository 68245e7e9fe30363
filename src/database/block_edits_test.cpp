/*
 * These tests run the block edits against a fresh database and then read back the blocks, the
 * note's time, its link targets and its activity rows. The helper `add_block` stores a block
 * without touching the note or recording activity, so the tests use it for setup and leave the
 * upkeep to the functions under test. Failures are brought about by foreign keys or by
 * `fail_writes`, which makes writes to a chosen table fail from that point on. Several tests first
 * clear the links or save the current values, so that a later check can tell upkeep that ran from
 * upkeep that was skipped.
 */
#include "database/block_edits.h"

#include <gtest/gtest.h>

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
using Activity = std::vector<std::pair<std::string, std::string>>;

// Each test gets its own database with two notes, where "Target" exists so that `[[Target]]` has
// something to resolve to. The order of the members matters: `database` refers into `f`, and both
// notes are created through `database`.
class BlockEdits : public ::testing::Test {
 protected:
  testing_support::FreshDatabase f;
  Database& database = *f;
  const std::string target = add_note(database, "Target");
  const std::string note = add_note(database, "Note");

  // Both the read and the note are taken for granted, so this may be called only while `note`
  // exists.
  std::string updated_at() { return (*database.get_document(note))->updated_at; }
};

TEST_F(BlockEdits, CreateStoresTheBlockTouchesRelinksAndRecords) {
  // A block already sits at position 0, so the insert below meets an occupied place.
  add_block(database, note, "first", 0);
  auto block = add_block_to_document(database, note, "anything-goes", "see [[Target]]", 0, std::nullopt);
  ASSERT_TRUE(block) << block.error();
  EXPECT_EQ(block->id.size(), 36u);
  EXPECT_EQ(block->block_type, "anything-goes");
  EXPECT_EQ(block->position, 0);  // equal positions are allowed; nothing is renumbered
  EXPECT_EQ(json::to_text(block->props), "{}");
  // The returned block must equal the stored one, so callers need not read it back.
  EXPECT_EQ(**database.get_block(block->id), *block);
  EXPECT_EQ((*database.load_blocks(note)).size(), 2u);
  // The literal is the time a note from `add_note` starts with; any other value shows that the
  // note was touched.
  EXPECT_NE(updated_at(), "2026-01-01T00:00:00+00:00");
  EXPECT_EQ(link_targets(database, note), std::vector<std::string>{target});
  EXPECT_EQ(activity_rows(database), (Activity{{text::today_text(), note}}));
}

TEST_F(BlockEdits, CreateFailures) {
  // The note id is not checked beforehand; the foreign key refuses the insert, and the same holds
  // for the parent id below.
  auto orphan = add_block_to_document(database, "no-such-note", "text", "", 0, std::nullopt);
  ASSERT_FALSE(orphan);
  EXPECT_EQ(orphan.error(), "Failed to create block: FOREIGN KEY constraint failed");
  auto no_parent = add_block_to_document(database, note, "text", "", 0, "no-such-block");
  ASSERT_FALSE(no_parent);
  EXPECT_EQ(no_parent.error(), "Failed to create block: FOREIGN KEY constraint failed");
  EXPECT_EQ(count(database, "SELECT count(*) FROM blocks"), 0);
  // A refused insert returns before the upkeep, so no activity row appears for either attempt.
  EXPECT_TRUE(activity_rows(database).empty());

  // A failed rebuild is the answer; the block stays and the note is touched.
  fail_writes(database, "links");
  // The block needs a link that resolves, otherwise the rebuild would have no link row to write
  // and could not fail.
  auto relink = add_block_to_document(database, note, "text", "[[Target]]", 0, std::nullopt);
  ASSERT_FALSE(relink);
  EXPECT_EQ(relink.error(), "Failed to create wikilink: injected failure");
  EXPECT_EQ(count(database, "SELECT count(*) FROM blocks"), 1);
  EXPECT_NE(updated_at(), "2026-01-01T00:00:00+00:00");
}

TEST_F(BlockEdits, UpdateLaysFieldsOverWithoutRelinking) {
  const std::string parent = add_block(database, note, "parent", 0);
  auto child = add_block_to_document(database, note, "text", "plain", 1, parent);
  ASSERT_TRUE(child);
  // Starting from no links means that a link found at the end could only have come from the
  // update.
  ASSERT_TRUE(database.delete_links_from(note));

  BlockUpdate update;
  update.content = "now [[Target]]";
  // `block_type` is left unset on purpose: the checks below expect it to stay "text".
  update.position = 7;
  update.props = *json::parse(R"({"completed":true})");
  ASSERT_TRUE(apply_block_update(database, child->id, update));
  const Block after = **database.get_block(child->id);
  EXPECT_EQ(after.block_type, "text");
  EXPECT_EQ(after.content, "now [[Target]]");
  EXPECT_EQ(after.position, 7);
  EXPECT_EQ(json::to_text(after.props), R"({"completed":true})");
  // Writing the block back also writes its parent, so the stored parent has to survive the round
  // trip.
  EXPECT_EQ(after.parent_id, parent);
  EXPECT_TRUE(link_targets(database, note).empty());  // until the next rebuild
}

TEST_F(BlockEdits, UpdateWithOnlyAnIdTouchesAndRecords) {
  const std::string block = add_block(database, note, "text", 0);
  const Block before = **database.get_block(block);
  // An empty update is not short-cut: the block is written back unchanged and the upkeep runs as
  // for a real change.
  ASSERT_TRUE(apply_block_update(database, block, {}));
  EXPECT_EQ(**database.get_block(block), before);
  EXPECT_NE(updated_at(), "2026-01-01T00:00:00+00:00");
  EXPECT_EQ(activity_rows(database), (Activity{{text::today_text(), note}}));
}

TEST_F(BlockEdits, UpdateFailures) {
  EXPECT_EQ(error_of(apply_block_update(database, "no-such-block", {})), "Block not found");
  const std::string block = add_block(database, note, "text", 0);
  // The block has to be stored before this line; afterwards updates of `blocks` fail, so the
  // content set below cannot land.
  fail_writes(database, "blocks", "UPDATE");
  BlockUpdate update;
  update.content = "lost";
  EXPECT_EQ(error_of(apply_block_update(database, block, update)), "Failed to update block: injected failure");
  EXPECT_EQ((*database.get_block(block))->content, "text");
  EXPECT_TRUE(activity_rows(database).empty());
}

TEST_F(BlockEdits, ActivityIsOneRowPerNoteAndDayAndAFailureIsIgnored) {
  const std::string other = add_note(database, "Other");
  const std::string block = add_block(database, note, "x", 0);
  // Three updates of one note and one added block in another make four edits but two rows, one for
  // each note.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(apply_block_update(database, block, {}));
  ASSERT_TRUE(add_block_to_document(database, other, "text", "", 0, std::nullopt));
  EXPECT_EQ(activity_rows(database).size(), 2u);

  // From here on recording activity fails, yet both kinds of edit must still answer success.
  fail_writes(database, "writing_activity");
  EXPECT_TRUE(apply_block_update(database, block, {}));
  EXPECT_TRUE(add_block_to_document(database, other, "text", "", 1, std::nullopt));
}

TEST_F(BlockEdits, DeleteRelinksTheNoteWithoutTouchingIt) {
  add_block(database, note, "stays", 0);
  auto linking = add_block_to_document(database, note, "text", "[[Target]]", 1, std::nullopt);
  ASSERT_TRUE(linking);
  // The values are saved after the block was added, since adding it touches the note and records
  // activity by itself.
  const std::string touched = updated_at();
  const std::size_t activity = activity_rows(database).size();

  ASSERT_TRUE(delete_block_and_relink(database, linking->id));
  EXPECT_FALSE(*database.get_block(linking->id));
  // The link came from the deleted block alone; the block that stays holds plain text, so the
  // rebuild finds nothing to link.
  EXPECT_TRUE(link_targets(database, note).empty());
  EXPECT_EQ(updated_at(), touched);
  EXPECT_EQ(activity_rows(database).size(), activity);
  // Deleting it again, or an id no block has, answers success and changes nothing.
  EXPECT_TRUE(delete_block_and_relink(database, linking->id));
  EXPECT_TRUE(delete_block_and_relink(database, "no-such-block"));
}

TEST_F(BlockEdits, DeletingAParentIsRefusedAndNothingIsRelinked) {
  // The link text is in the parent, so a rebuild would bring a link back for as long as this block
  // exists.
  const std::string parent = add_block(database, note, "[[Target]]", 0);
  ASSERT_TRUE(add_block_to_document(database, note, "text", "", 1, parent));
  // Adding the child rebuilt the links, including the parent's. They are cleared here so that a
  // rebuild after the refused delete would show up as a link to "Target".
  ASSERT_TRUE(database.delete_links_from(note));
  auto refused = delete_block_and_relink(database, parent);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Failed to delete block: FOREIGN KEY constraint failed");
  EXPECT_EQ(count(database, "SELECT count(*) FROM blocks"), 2);
  EXPECT_TRUE(link_targets(database, note).empty());
}

// The blocks of a note as (content, position) in the order they are read.
std::vector<std::pair<std::string, std::int32_t>> order_of(Database& database, std::string_view note_id) {
  std::vector<std::pair<std::string, std::int32_t>> order;
  const auto blocks = database.load_blocks(note_id);
  EXPECT_TRUE(blocks.has_value()) << note_id;
  // Falling back to an empty list lets a failed read be reported by the check above instead of
  // reading a missing value.
  for (const Block& block : blocks.value_or(std::vector<Block>{})) order.emplace_back(block.content, block.position);
  return order;
}

TEST_F(BlockEdits, ReorderGivesTheListedBlocksTheirPlacesInOneWrite) {
  const std::string a = add_block(database, note, "a", 0);
  const std::string b = add_block(database, note, "b", 1);
  const std::string c = add_block(database, note, "c", 5);
  const std::string elsewhere = add_block(database, target, "elsewhere", 9);
  const std::string unlisted = add_block(database, note, "unlisted", 7);

  // A block of another note, an unknown id and a repeated id change nothing of theirs.
  ASSERT_TRUE(reorder_document_blocks(database, note, {c, elsewhere, a, "no-such-block", b, c}));
  using Order = std::vector<std::pair<std::string, std::int32_t>>;
  // The places in the list are c 0, elsewhere 1, a 2, no-such-block 3, b 4 and c again 5. Skipped
  // entries still use up their numbers, which leaves the gaps, and a repeated id takes its first
  // place, so c gets 0 and not 5.
  EXPECT_EQ(order_of(database, note), (Order{{"c", 0}, {"a", 2}, {"b", 4}, {"unlisted", 7}}));
  EXPECT_EQ((*database.get_block(elsewhere))->position, 9);
  EXPECT_EQ((*database.get_block(unlisted))->position, 7);
  EXPECT_NE(updated_at(), "2026-01-01T00:00:00+00:00");
  EXPECT_EQ(activity_rows(database), (Activity{{text::today_text(), note}}));
}

TEST_F(BlockEdits, ReorderOfNothingLeavesTheNoteAloneAndAFailedWriteChangesNothing) {
  const std::string a = add_block(database, note, "a", 0);
  const std::string b = add_block(database, note, "b", 1);
  ASSERT_TRUE(reorder_document_blocks(database, note, {}));
  // The ids are real but belong to `note`, so under another note id they match no row; that is a
  // success with nothing touched.
  ASSERT_TRUE(reorder_document_blocks(database, "no-such-note", {a, b}));
  EXPECT_EQ(updated_at(), "2026-01-01T00:00:00+00:00");
  EXPECT_TRUE(activity_rows(database).empty());

  // The write of one of the rows fails: the one statement is undone whole.
  fail_writes(database, "blocks", "UPDATE", "NEW.id = '" + a + "'");
  // Only the row of `a` is made to fail, while `b` could be written; the positions read next show
  // that `b` did not keep a new place either.
  EXPECT_EQ(error_of(reorder_document_blocks(database, note, {b, a})), "Failed to reorder blocks: injected failure");
  using Order = std::vector<std::pair<std::string, std::int32_t>>;
  EXPECT_EQ(order_of(database, note), (Order{{"a", 0}, {"b", 1}}));
  EXPECT_TRUE(activity_rows(database).empty());
}

}  // namespace
}  // namespace db

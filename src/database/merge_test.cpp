/*
 * Merges notes in a fresh database and reads the result back: the appended blocks, the trashed
 * source and the saved versions. The fixture's helper builds the source note, and each test adds a
 * target of its own. The refusal and failure tests compare a dump of the database from before the
 * call with one from after it, so a merge left half done would show as a difference.
 */
#include <gtest/gtest.h>

#include "database/database.h"
#include "database/version_records.h"
#include "json/writer.h"
#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"

namespace db {
namespace {

using namespace testing_support;

// GoogleTest builds a new fixture object for each test, so no test sees the notes of another.
class Merge : public ::testing::Test {
 protected:
  // The source "s" (title `title`): a parent and its child, the child stored
  // at the earlier position.
  void source(std::string title = "Ideas") {
    must(f->insert_document(note("s", std::move(title))));
    // Inserted first but placed second, so a merge that copied in insertion order instead of by
    // position would be caught. The type and the property show that a copy carries more than its
    // text.
    must(f->insert_block(block("s-parent", "s", "Parent", 1, std::nullopt, "todo", json::Object{{"k", "v"}})));
    must(f->insert_block(block("s-child", "s", "Child", 0, "s-parent")));
  }
  testing_support::FreshDatabase f;
};

// Without a divider the heading starts at 0 and the two copies follow at 1 and 2.
TEST_F(Merge, IntoAnEmptyTargetNoDivider) {
  source();
  must(f->insert_document(note("t", "Target")));
  auto merged = f->merge_documents("s", "t");
  ASSERT_TRUE(merged) << merged.error();
  auto blocks = must(f->load_blocks("t"));
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].block_type, "heading2");
  EXPECT_EQ(blocks[0].content, "Ideas");
  EXPECT_EQ(blocks[0].position, 0);
  EXPECT_EQ(contents(blocks), (std::vector<std::string>{"Ideas", "Child", "Parent"}));
  EXPECT_EQ(blocks[1].position, 1);
  EXPECT_EQ(blocks[2].position, 2);
}

TEST_F(Merge, AppendsDividerHeadingAndCopiesAfterTheLastBlock) {
  // The blanks and the tab around the title must not reach the heading.
  source("  Ideas \t");
  must(f->insert_document(note("t", "Target")));
  must(f->insert_block(block("t0", "t", "T0", 0)));
  // The gap after 0 tells the two ways of numbering apart: the new blocks must start at 8, after
  // the highest position, and not at 2, the number of blocks.
  must(f->insert_block(block("t7", "t", "T7", 7)));

  auto merged = f->merge_documents("s", "t");
  ASSERT_TRUE(merged) << merged.error();
  auto blocks = must(f->load_blocks("t"));
  ASSERT_EQ(blocks.size(), 6u);
  const Block& divider = blocks[2];
  const Block& heading = blocks[3];
  const Block& child = blocks[4];
  const Block& parent = blocks[5];
  EXPECT_EQ(divider.block_type, "divider");
  EXPECT_EQ(divider.content, "");
  EXPECT_EQ(divider.position, 8);
  EXPECT_EQ(json::to_text(divider.props), "{}");
  EXPECT_EQ(heading.content, "Ideas");
  EXPECT_EQ(heading.position, 9);
  EXPECT_EQ(heading.parent_id, std::nullopt);
  EXPECT_EQ(child.position, 10);
  EXPECT_EQ(parent.position, 11);
  EXPECT_EQ(parent.block_type, "todo");
  EXPECT_EQ(json::to_text(parent.props), "{\"k\":\"v\"}");
  EXPECT_NE(child.id, "s-child");
  EXPECT_NE(parent.id, "s-parent");
  EXPECT_EQ(child.parent_id, parent.id);  // the child points to its parent's copy

  // The source is in the trash with its own blocks; the times agree.
  auto gone = must(f->get_document("s"));
  ASSERT_TRUE(gone->deleted_at);
  // Equal only because one time value is passed to both updates; the next line checks the same for
  // the target.
  EXPECT_EQ(*gone->deleted_at, gone->updated_at);
  EXPECT_EQ(merged->updated_at, gone->updated_at);
  EXPECT_EQ(ids(must(f->load_blocks("s"))), (std::vector<std::string>{"s-child", "s-parent"}));

  // Each note got its "before merge" version.
  for (const char* id : {"s", "t"}) {
    auto versions = must(f->list_document_versions(id));
    ASSERT_EQ(versions.size(), 1u) << id;
    EXPECT_EQ(versions[0].reason, "before merge") << id;
  }
}

TEST_F(Merge, ABlankTitleGivesTheFixedHeading) {
  source(" \n ");
  must(f->insert_document(note("t", "Target")));
  ASSERT_TRUE(f->merge_documents("s", "t"));
  // The target had no blocks, so no divider comes first and the heading is at index 0.
  EXPECT_EQ(must(f->load_blocks("t"))[0].content, "Merged note");
}

TEST_F(Merge, RefusalsChangeNothing) {
  EXPECT_EQ(f->merge_documents("x", "x").error(), "Choose a different note to merge into.");  // nothing is read
  source();
  must(f->insert_document(note("t", "Target")));
  must(f->insert_document(note("bin", "Bin")));
  must(f->trash_document("bin"));
  // Taken after the setup, trashing included, so that any difference at the end comes from the
  // refused merges.
  const std::string before = dump(*f);
  struct Case {
    const char* source;
    const char* target;
    const char* message;
  };
  const Case cases[] = {
      {"s", "s", "Choose a different note to merge into."},
      {"nobody", "t", "Document not found"},
      {"s", "nobody", "The note to merge into no longer exists."},
      {"bin", "t", "Restore both notes from the trash before merging."},
      {"s", "bin", "Restore both notes from the trash before merging."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f->merge_documents(c.source, c.target).error(), c.message) << c.source << " into " << c.target;
  }
  EXPECT_EQ(dump(*f), before);
}

// Trashing the source is the merge's last write. By then the versions, the copied blocks and the
// target's new time are written, so an unchanged dump shows that all of them were rolled back.
TEST_F(Merge, AFailureAtTheLastStatementChangesNothing) {
  source();
  must(f->insert_document(note("t", "Target")));
  must(f->insert_block(block("t0", "t", "T0", 0)));
  // Limited to setting `deleted_at`, which lets the target's own update of `updated_at` pass and
  // moves the failure to the statement after it.
  fail_writes(*f, "documents", "UPDATE OF deleted_at", "NEW.deleted_at IS NOT NULL");
  const std::string before = dump(*f);
  EXPECT_EQ(f->merge_documents("s", "t").error(), "Failed to merge the notes: injected failure");
  EXPECT_EQ(dump(*f), before);
}

}  // namespace
}  // namespace db

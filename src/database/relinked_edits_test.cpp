#include "database/relinked_edits.h"

#include <gtest/gtest.h>

#include "database/note_test_fixtures.h"
#include "database/rewrite_test_support.h"
#include "testing/temp_dir.h"

namespace db {
namespace {

using namespace test_support;

class SplitMergeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    must(f->insert_document(note("s", "Plan")));
    must(f->insert_document(note("t", "Target")));
    must(f->insert_block(block("b0", "s", "Intro", 0)));
    must(f->insert_block(block("b1", "s", "See [[Target]]", 1)));
  }
  std::vector<std::string> link_targets(std::string_view id) { return note_fixtures::link_targets(*f, id); }
  testing_support::FreshDatabase f;
};

TEST_F(SplitMergeCommands, SplitKeepsTheLinkUnlessToldNotAndRelinksBothNotes) {
  auto kept = split_document_command(*f, "s", "b1", std::nullopt);
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(link_targets("s"), std::vector<std::string>{kept->created.id});
  EXPECT_EQ(link_targets(kept->created.id), std::vector<std::string>{"t"});

  auto without = split_document_command(*f, kept->created.id, must(f->load_blocks(kept->created.id))[0].id, false);
  ASSERT_TRUE(without) << without.error();
  EXPECT_TRUE(must(f->load_blocks(kept->created.id)).empty());
  EXPECT_TRUE(link_targets(kept->created.id).empty());
  EXPECT_EQ(link_targets(without->created.id), std::vector<std::string>{"t"});

  EXPECT_EQ(split_document_command(*f, "s", "nope", true).error(), "That block is no longer in this note.");
}

TEST_F(SplitMergeCommands, AFailedRebuildAnswersItsMessageAndTheSplitStays) {
  fail_when(*f, "INSERT", "links", "1");
  EXPECT_EQ(split_document_and_relink(*f, "s", "b1", true).error(), "Failed to create wikilink: injected failure");
  EXPECT_EQ(must(f->load_blocks("s")).size(), 2u);  // Intro and the link block
}

TEST_F(SplitMergeCommands, MergeRelinksTheTarget) {
  must(f->insert_document(note("into", "Into")));
  auto merged = merge_documents_command(*f, "s", "into");
  ASSERT_TRUE(merged) << merged.error();
  EXPECT_EQ(merged->id, "into");
  EXPECT_EQ(link_targets("into"), std::vector<std::string>{"t"});
  EXPECT_EQ(merge_documents_command(*f, "into", "into").error(), "Choose a different note to merge into.");
}

}  // namespace
}  // namespace db

/*
 * Checks what a duplicated note takes from its source, what it leaves behind, and that a failed
 * attempt leaves no trace. Each test stores a note with its blocks or links, duplicates it, then
 * compares the returned record and the stored rows with the source. Link rows are written with raw
 * SQL, so these tests see the copying of rows alone, without a rebuild from the text.
 */
#include <gtest/gtest.h>

#include <set>

#include "database/database.h"
#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "testing/sql.h"

namespace db {
namespace {

using namespace testing_support;

class Duplicate : public ::testing::Test {
 protected:
  std::vector<std::string> link_targets(std::string_view id) { return testing_support::link_targets(*f, id); }
  // The row id is built from both ends, so linking d to t1 gives 'd>t1'.
  void link(std::string_view from, std::string_view to) {
    run_sql(*f,
            "INSERT INTO links (id, source_document_id, target_document_id, created_at) "
            "VALUES (?1 || '>' || ?2, ?1, ?2, 't')",
            {from, to});
  }
  testing_support::FreshDatabase f;
};

// The suffix " copy" is simply appended: an empty title becomes " copy", and a title that already
// ends in it gains another.
TEST_F(Duplicate, TitlesGainCopyWithoutTrimming) {
  const std::pair<const char*, const char*> cases[] = {
      {"Plan", "Plan copy"}, {"Plan copy", "Plan copy copy"}, {"", " copy"}, {"  Pad ", "  Pad  copy"}};
  int n = 0;
  for (const auto& [title, expected] : cases) {
    const std::string id = "d" + std::to_string(n++);
    must(f->insert_document(note(id, title)));
    EXPECT_EQ(must(f->duplicate_document(id)).title, expected);
  }
}

TEST_F(Duplicate, CopiesTheNoteButNotItsMarks) {
  run_sql(*f, "INSERT INTO folders (id, name, created_at) VALUES ('f', 'F', 't')");
  Document d = note("d", "Plan");
  d.content = "text";
  d.folder_id = "f";
  d.tags = {"x"};
  d.template_id = "meeting";
  d.properties = json::Object{{"k", 1}};
  // Both marks, the alias and the trash time are set on the source so that their absence in the
  // copy proves they were cleared.
  d.is_favorite = d.is_daily = true;
  d.aliases = {"p"};
  must(f->insert_document(d));
  must(f->trash_document("d"));

  auto copy = must(f->duplicate_document("d"));
  EXPECT_NE(copy.id, "d");
  EXPECT_EQ(copy.content, "text");
  EXPECT_EQ(copy.folder_id, "f");
  EXPECT_EQ(copy.tags, std::vector<std::string>{"x"});
  EXPECT_EQ(copy.template_id, "meeting");
  EXPECT_EQ(copy.properties, (json::Object{{"k", 1}}));
  EXPECT_FALSE(copy.is_favorite);
  EXPECT_FALSE(copy.is_daily);
  EXPECT_TRUE(copy.aliases.empty());
  EXPECT_EQ(copy.deleted_at, std::nullopt);
  // Both times come from a single clock reading, so they are exactly equal.
  EXPECT_EQ(copy.created_at, copy.updated_at);
  EXPECT_EQ(*must(f->get_document(copy.id)), copy);
  EXPECT_TRUE(must(f->list_document_versions(copy.id)).empty());
}

TEST_F(Duplicate, BlocksGetNewIdsParentsPointInsideTheCopyAndPropsTextIsKept) {
  must(f->insert_document(note("d", "Plan")));
  must(f->insert_document(note("other", "Other")));
  must(f->insert_block(block("elsewhere", "other", "E", 0)));
  must(f->insert_block(block("parent", "d", "Parent", 3, std::nullopt, "toggle")));
  // Position 1 against the parent's 3 means the child is read first, so its new parent id must be
  // found for a block that comes later in the list.
  must(f->insert_block(block("child", "d", "Child", 1, "parent")));  // before its parent
  // The parent belongs to another note, so it has no counterpart in the copy and the copied block
  // ends up without a parent.
  must(f->insert_block(block("orphan", "d", "Orphan", 2, "elsewhere")));
  // The uneven spacing and key order would be lost if the props were parsed and written out again.
  run_sql(*f, "UPDATE blocks SET props = '{ \"b\" : 1, \"a\":2 }' WHERE id = 'parent'");

  auto copy = must(f->duplicate_document("d"));
  auto source = must(f->load_blocks("d"));
  auto copied = must(f->load_blocks(copy.id));
  ASSERT_EQ(copied.size(), source.size());
  std::set<std::string> copied_ids;
  for (std::size_t i = 0; i < source.size(); ++i) {
    EXPECT_EQ(copied[i].block_type, source[i].block_type);
    EXPECT_EQ(copied[i].content, source[i].content);
    EXPECT_EQ(copied[i].position, source[i].position);
    copied_ids.insert(copied[i].id);
  }
  for (const auto& b : source) EXPECT_FALSE(copied_ids.contains(b.id));
  EXPECT_EQ(contents(copied), (std::vector<std::string>{"Child", "Orphan", "Parent"}));
  // Blocks load by position, so index 0 is the child, 1 the orphan and 2 the parent.
  EXPECT_EQ(copied[0].parent_id, copied[2].id);
  EXPECT_EQ(copied[1].parent_id, std::nullopt);
  EXPECT_EQ(count(*f, "SELECT props = '{ \"b\" : 1, \"a\":2 }' FROM blocks WHERE id = ?1", {copied[2].id}), 1);
}

TEST_F(Duplicate, CopiesOutgoingLinkRows) {
  for (const char* id : {"d", "t1", "t2"}) must(f->insert_document(note(id, id)));
  link("d", "t1");
  link("d", "t2");
  // An incoming link stays with the source: t1 must still point at d alone afterwards.
  link("t1", "d");
  auto copy = must(f->duplicate_document("d"));
  EXPECT_EQ(link_targets(copy.id), (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ(count(*f, "SELECT COUNT(*) FROM links WHERE source_document_id = ?1 AND created_at = ?2",
                  {copy.id, copy.created_at}),
            2);
  EXPECT_EQ(link_targets("t1"), std::vector<std::string>{"d"});
}

TEST_F(Duplicate, AnUnknownIdIsTheStorageLayersNoRow) {
  EXPECT_EQ(f->duplicate_document("nobody").error().message, "Query returned no rows");
}

TEST_F(Duplicate, AFailureAfterTheBlocksChangesNothing) {
  for (const char* id : {"d", "t1"}) must(f->insert_document(note(id, id)));
  must(f->insert_block(block("a", "d", "A", 0)));
  must(f->insert_block(block("b", "d", "B", 1, "a")));
  link("d", "t1");
  // Link rows are written after the copy's note and block rows, so those inserts have already run
  // when the failure comes. The equal dumps show that the transaction took them back.
  fail_writes(*f, "links");
  const std::string before = dump(*f);
  EXPECT_EQ(f->duplicate_document("d").error().message, "injected failure");
  EXPECT_EQ(dump(*f), before);
}

}  // namespace
}  // namespace db

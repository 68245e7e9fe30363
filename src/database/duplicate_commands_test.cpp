/*
 * Runs the duplicate command on a database and counts the copy's link rows, showing that the text
 * decides them, not the source's old rows.
 */
#include "database/duplicate_commands.h"

#include <gtest/gtest.h>

#include "testing/error_text.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace db {
namespace {

using namespace testing_support;

TEST(DuplicateCommand, TheCopyLinksWhatItsTextNames) {
  testing_support::FreshDatabase f;
  for (const char* id : {"d", "t1", "t2"}) must(f->insert_document(note(id, id)));
  must(f->insert_block(block("b", "d", "See [[t1]]", 0)));
  // A stale row the text no longer gives.
  run_sql(*f, "INSERT INTO links (id, source_document_id, target_document_id, created_at) VALUES ('l', 'd', 't2', 't')");

  auto copy = duplicate_document_command(*f, "d");
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ(copy->title, "d copy");
  // Duplicating first carries over the row to t2. The rebuild then drops it and adds t1 from
  // "[[t1]]", which leaves exactly one row.
  EXPECT_EQ(count(*f, "SELECT COUNT(*) FROM links WHERE source_document_id = ?1", {copy->id}), 1);
  EXPECT_EQ(count(*f, "SELECT COUNT(*) FROM links WHERE source_document_id = ?1 AND target_document_id = 't1'",
                  {copy->id}),
            1);

  EXPECT_EQ(duplicate_document_command(*f, "nobody").error(), "Failed to duplicate document: Query returned no rows");
}

}  // namespace
}  // namespace db

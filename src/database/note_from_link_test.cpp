/*
 * Calls create_note_from_link on a fresh database and checks which titles it accepts, what it
 * stores, and what is left when a step fails. Results are read back through the database's own
 * calls and a few row helpers, so the tests see the stored rows and not just the returned note.
 */
#include <gtest/gtest.h>

#include "database/database.h"
#include "json/writer.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "testing/sql.h"

namespace db {
namespace {

using namespace testing_support;

class NoteFromLink : public ::testing::Test {
 protected:
  testing_support::FreshDatabase f;
  // Has to stay below `f`: members are initialised in the order of declaration, and this reference
  // is taken from it.
  Database& database = *f;
};

TEST_F(NoteFromLink, TitleRules) {
  add_note(database, "Taken");
  add_note(database, "Other", {"Nick Name"});
  const std::string binned = add_note(database, "Binned");
  trash(database, binned);
  const std::string source = add_note(database, "Source");
  // Exactly at the limit. One more character is refused, while blanks around it do no harm because
  // the title is trimmed before it is counted.
  const std::string t200(200, 'x');

  struct Case {
    std::string title;
    std::string answer;  // the refusal, or the stored title
  };
  // The rows share one database and each accepted title leaves a note behind, so a row added later
  // cannot use such a title again and expect success.
  const Case cases[] = {
      {"   ", "A note needs a title."},
      {"", "A note needs a title."},
      {t200 + "y", "That title is too long (200 characters max)."},
      {"a]b", "That title cannot contain [ ] or line breaks."},
      {"[a", "That title cannot contain [ ] or line breaks."},
      {"two\nlines", "That title cannot contain [ ] or line breaks."},
      {"c\rr", "That title cannot contain [ ] or line breaks."},
      {" TAKEN ", "A note named 'TAKEN' already exists."},
      {"nick name", "A note named 'nick name' already exists."},
      {"  Spaced out  ", "Spaced out"},
      {" " + t200 + " ", t200},
      {"A | B # C", "A | B # C"},
      {"Binned", "Binned"},  // a name held only in the trash is free
  };
  for (const Case& c : cases) {
    auto made = database.create_note_from_link(source, c.title);
    // `answer` is compared with whichever side the result holds, so a title wrongly accepted or
    // refused fails as well.
    if (made) {
      EXPECT_EQ(made->title, c.answer) << c.title;
    } else {
      EXPECT_EQ(made.error(), c.answer) << c.title;
    }
  }
}

TEST_F(NoteFromLink, MakesAnEmptyRootNoteLinkedFromTheSource) {
  run_sql(database, "INSERT INTO folders (id, name, created_at) VALUES ('f1', 'F', 'x')");
  // The source lies in a folder so that the check of `folder_id` below proves the new note does
  // not inherit it.
  const std::string source = add_note(database, "Source", {}, "f1");
  auto made = database.create_note_from_link(source, "Fresh");
  ASSERT_TRUE(made) << made.error();
  // The returned note must equal the stored one; the two stars unwrap the result and then the
  // optional.
  EXPECT_EQ(**database.get_document(made->id), *made);
  EXPECT_EQ(made->folder_id, std::nullopt);
  EXPECT_EQ(made->template_id, std::nullopt);
  EXPECT_EQ(made->created_at, made->updated_at);
  EXPECT_EQ(json::to_text(made->properties), "{}");
  const auto blocks = *database.load_blocks(made->id);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].block_type, "text");
  EXPECT_EQ(blocks[0].content, "");
  // The new block is inserted without setting a position, so this rests on the default.
  EXPECT_EQ(blocks[0].position, 0);
  EXPECT_EQ(json::to_text(blocks[0].props), "{}");
  EXPECT_EQ(link_targets(database, source), std::vector<std::string>{made->id});
  EXPECT_TRUE(activity_rows(database).empty());
}

// Linking is the last step, and the note and its block are stored by then, so both remain although
// the call reports a failure.
TEST_F(NoteFromLink, AnUnknownSourceLeavesTheNewNoteUnlinked) {
  auto made = database.create_note_from_link("no-such-note", "Orphan");
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error(), "Failed to link the new note: FOREIGN KEY constraint failed");
  auto orphan = database.find_document_by_title_or_alias("Orphan");
  // The lookup has to succeed and also find a note; `**orphan` below is that note's id.
  ASSERT_TRUE(orphan && *orphan);
  EXPECT_EQ(database.load_blocks(**orphan)->size(), 1u);
}

TEST_F(NoteFromLink, StorageFailuresNameTheStep) {
  const std::string source = add_note(database, "Source");
  // Blocks fail before documents do, because the note is inserted first: with the order reversed,
  // the block step would never be reached.
  fail_writes(database, "blocks");
  auto no_block = database.create_note_from_link(source, "One");
  ASSERT_FALSE(no_block);
  EXPECT_EQ(no_block.error(), "Failed to create the first block: injected failure");
  fail_writes(database, "documents");
  // Needs a new title: the first call stored "One" before its block failed, so the title check
  // would refuse that name.
  auto no_note = database.create_note_from_link(source, "Two");
  ASSERT_FALSE(no_note);
  EXPECT_EQ(no_note.error(), "Failed to create the note: injected failure");
}

}  // namespace
}  // namespace db

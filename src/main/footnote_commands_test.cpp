/*
 * Checks the footnote report that `get_document_footnotes` builds from the text of a note's
 * blocks. The note_with() helper stores one note with one block per string, and a table of texts
 * is compared with the complete JSON reply. In the report, numbers follow the first reference,
 * while missing, unused and duplicate labels are listed separately. The remaining tests cover
 * trashed and unknown notes, a missing argument and a storage failure.
 */
#include <string>
#include <vector>

#include "testing/command_test_fixture.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::run_sql;

class FootnoteCommands : public CommandTest {
 protected:
  // A note "n" whose blocks "b0", "b1", ... hold `contents`.
  void note_with(const std::vector<std::string>& contents) {
    ASSERT_TRUE(db().insert_document(testing_support::note("n", "Note")));
    for (std::size_t i = 0; i < contents.size(); ++i) {
      // Ids and positions both follow the index, so the list is the reading order of the note:
      // contents[1] becomes block b1 at position 1.
      ASSERT_TRUE(db().insert_block(
          testing_support::block("b" + std::to_string(i), "n", contents[i], static_cast<std::int32_t>(i))));
    }
  }
};

TEST_F(FootnoteCommands, NumbersByFirstReferenceAndNamesMissingUnusedAndDuplicateLabels) {
  // Forty characters is the longest label accepted. The case that uses it also appends an x, and
  // the resulting 41 characters are no label at all.
  const std::string label40(40, 'x');
  struct Case {
    const char* what;
    std::vector<std::string> blocks;
    std::string report;
  };
  // The block_id of an entry is where the label is first referenced, not where it is defined: in
  // the last case [^k] is defined in b0 but reported with b1. In the case of failed candidates,
  // "[^a [^b]" is read from its first [^ up to the ], which is no valid label, and the scan goes
  // on after it, so b is never seen.
  const Case cases[] = {
      {"numbered in the order of first reference, texts from the definitions",
       {"See [^1] and [^note].\n[^note]: Second.\n[^1]: First."},
       R"({"notes":[{"id":"1","number":1,"text":"First.","block_id":"b0"},)"
       R"({"id":"note","number":2,"text":"Second.","block_id":"b0"}],"missing":[],"unused":[],"duplicates":[]})"},
      {"a label without a definition is missing once, however often referenced",
       {"[^m] and [^m] again", "[^m]"},
       R"({"notes":[{"id":"m","number":1,"text":"","block_id":"b0"}],"missing":["m"],"unused":[],"duplicates":[]})"},
      {"the first definition wins; a label is a duplicate once, in the order of second definitions",
       {"[^d]", "[^e]: x\n[^d]: one\n[^d]: two\n[^d]: three\n[^e]: y"},
       R"({"notes":[{"id":"d","number":1,"text":"one","block_id":"b0"}],"missing":[],"unused":["e"],)"
       R"("duplicates":["d","e"]})"},
      {"definitions nobody references are unused, in the order of definition",
       {"[^z]: last\ntext", "[^a]: first"},
       R"({"notes":[],"missing":[],"unused":["z","a"],"duplicates":[]})"},
      {"labels are case-sensitive and may be letters or digits of any script",
       {"[^A] [^a] [^α] [^дом] [^脚注] [^٣] [^v1.2_x-y]"},
       R"({"notes":[{"id":"A","number":1,"text":"","block_id":"b0"},{"id":"a","number":2,"text":"","block_id":"b0"},)"
       R"({"id":"α","number":3,"text":"","block_id":"b0"},{"id":"дом","number":4,"text":"","block_id":"b0"},)"
       R"({"id":"脚注","number":5,"text":"","block_id":"b0"},{"id":"٣","number":6,"text":"","block_id":"b0"},)"
       R"({"id":"v1.2_x-y","number":7,"text":"","block_id":"b0"}],)"
       R"("missing":["A","a","α","дом","脚注","٣","v1.2_x-y"],"unused":[],"duplicates":[]})"},
      {"no label: empty, 41 characters, a blank, a colon, a bracket; a failed candidate hides what it holds",
       {"[^] [^" + label40 + "x] [^has space] [^a:b] [^a [^b] [^" + label40 + "]", "[^]: empty\n[^a b]: spaced"},
       R"({"notes":[{"id":")" + label40 + R"(","number":1,"text":"","block_id":"b0"}],"missing":[")" + label40 +
           R"("],"unused":[],"duplicates":[]})"},
      {"an indented definition counts, its line break's CR dropped; text before [^ makes a reference",
       {"ref [^i] [^j]\n   [^i]: indented \r\nsee [^j]: not a definition\r\n"},
       R"({"notes":[{"id":"i","number":1,"text":"indented","block_id":"b0"},)"
       R"({"id":"j","number":2,"text":"","block_id":"b0"}],"missing":["j"],"unused":[],"duplicates":[]})"},
      {"a [^ without ] ends its line's scan; later lines are scanned",
       {"[^open never closed [^x\n[^y]"},
       R"({"notes":[{"id":"y","number":1,"text":"","block_id":"b0"}],"missing":["y"],"unused":[],"duplicates":[]})"},
      {"definition and reference in different blocks; references inside a definition do not count",
       {"[^k]: defined first, see [^q]\n[^empty]:", "later [^k] and [^empty]"},
       R"({"notes":[{"id":"k","number":1,"text":"defined first, see [^q]","block_id":"b1"},)"
       R"({"id":"empty","number":2,"text":"","block_id":"b1"}],"missing":[],"unused":[],"duplicates":[]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case stores the same ids again, so the rows of the case before must go first. Blocks
    // are cleared before the documents they belong to.
    run_sql(db(), "DELETE FROM blocks; DELETE FROM documents");
    note_with(c.blocks);
    // The reply is compared as raw text, so the order of keys and of list entries is checked along
    // with the values.
    EXPECT_EQ(call("get_document_footnotes", id_args("documentId", "n")), R"({"ok":)" + c.report + "}");
  }
}

TEST_F(FootnoteCommands, ATrashedNoteIsScannedAndAnUnknownIdGivesAnEmptyReport) {
  note_with({"[^t]"});
  // Being in the trash does not hide the text: the reference is still numbered and reported as
  // missing its definition.
  testing_support::trash(db(), "n");
  EXPECT_EQ(
      call("get_document_footnotes", id_args("documentId", "n")),
      R"({"ok":{"notes":[{"id":"t","number":1,"text":"","block_id":"b0"}],"missing":["t"],"unused":[],"duplicates":[]}})");
  // An unknown id is not an error; it looks the same as a note without footnotes.
  EXPECT_EQ(call("get_document_footnotes", id_args("documentId", "nobody")),
            R"({"ok":{"notes":[],"missing":[],"unused":[],"duplicates":[]}})");
}

TEST_F(FootnoteCommands, RefusalsAndStorageFailures) {
  EXPECT_EQ(err("get_document_footnotes"),
            "invalid args `documentId` for command `get_document_footnotes`: command get_document_footnotes missing "
            "required key documentId");
  // With the blocks table gone the scan cannot read, and the failure must carry the command's
  // prefix.
  run_sql(db(), "ALTER TABLE blocks RENAME TO gone");
  EXPECT_EQ(err("get_document_footnotes", id_args("documentId", "n")), "Failed to get blocks: no such table: blocks");
}

}  // namespace
}  // namespace app

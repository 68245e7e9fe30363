// Every command that writes several rows, run through the real dispatcher with
// its N-th row write failing, for every N from the first until the command
// gets through, each run on what it works on made afresh: each failing run
// answers an error and leaves every table as it was before the call; the run
// that gets through answers ok. A command that is an edit followed by the link
// rebuild of the notes it changed (two steps by design) may instead keep its
// whole edit when the rebuild fails, the links as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "testing/command_test_fixture.h"
#include "testing/database_contents.h"
#include "testing/failing_writes.h"

namespace app {
namespace {

// Declared ahead because the two types need each other: a FaultCase holds a function that takes
// the fixture, and the fixture has FaultCase as its parameter type.
class WriteFaults;

// What a failing write may leave.
enum class Leaves { Nothing, NothingOrTheEditWithoutItsLinks };

struct FaultCase {
  std::string command;
  // Says how strictly the test judges a failing run: Nothing demands equal tables, the other value
  // also accepts a kept edit as long as the links table is unchanged.
  Leaves leaves;
  // Builds what the command works on; the command's arguments.
  std::function<std::string(WriteFaults&)> prepare;
};

// GoogleTest finds this by its name and prints a case as its command; otherwise it would fall back
// to dumping the object's bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.command; }

// The using lines make these helpers public, since the prepare functions in kCases are lambdas
// outside the class and could not reach protected members.
class WriteFaults : public CommandTest, public ::testing::WithParamInterface<FaultCase> {
 public:
  using CommandTest::id_args;
  using CommandTest::ok;
  using CommandTest::text_of;

  // A note made from Markdown (blocks, a table, links and tasks as it reads them); its id.
  std::string note(const std::string& title, const std::string& markdown) {
    // Both strings go into the JSON unescaped, so callers must write a line break as \\n in an
    // ordinary literal and leave out bare double quotes.
    return text_of(ok("import_markdown", R"({"title":")" + title + R"(","markdown":")" + markdown + R"("})"), "id");
  }
  std::string sample_note(const std::string& title) {
    return note(title, "# " + title +
                           "\\n\\nFirst paragraph about [[Other]].\\n\\n## Part\\n\\n- item one\\n- [ ] a task\\n\\n"
                           "| a | b |\\n|---|---|\\n| 1 | 2 |\\n\\nLast words.");
  }
  // The ids of a note's blocks, in order.
  std::vector<std::string> block_ids(const std::string& document_id) {
    std::vector<std::string> ids;
    const json::Value blocks = ok("get_document_blocks", id_args("documentId", document_id));
    // Anything but an array gives an empty list, so a caller that picks a block by index must
    // check the size first.
    if (blocks.is_array()) {
      for (const auto& block : blocks.as_array()) ids.push_back(text_of(block, "id"));
    }
    return ids;
  }
  // A word not used before in this test, for what a command acts on everywhere.
  std::string fresh_word(const std::string& stem) { return stem + std::to_string(++words_); }

  // Ids "a" and "b" give ["a","b"]: the text is longer than the opening bracket only once an id is
  // in it, and then a comma comes first. The ids are not escaped.
  static std::string quoted_list(const std::vector<std::string>& ids) {
    std::string out = "[";
    for (const auto& id : ids) out += (out.size() > 1 ? ",\"" : "\"") + id + "\"";
    return out + "]";
  }

 private:
  // One fixture object serves all the runs of a case, so the numbers go on from run to run:
  // rename_tag gets work1 and office2 in its first run, work3 and office4 in its second.
  int words_ = 0;
};

// The rows each table gained and lost between two readings; empty when equal.
std::string changes(const testing_support::DatabaseContents& before, const testing_support::DatabaseContents& after) {
  std::string out;
  for (const auto& [table, rows] : after) {
    const auto found = before.find(table);
    const std::vector<std::string> empty;
    const auto& old_rows = found == before.end() ? empty : found->second;
    std::vector<std::string> gained, lost;
    // set_difference needs both row lists sorted. It also counts repeats: a row held once before
    // and twice after is gained once. A row whose values changed shows up as one lost and one
    // gained.
    std::ranges::set_difference(rows, old_rows, std::back_inserter(gained));
    std::ranges::set_difference(old_rows, rows, std::back_inserter(lost));
    for (const auto& row : gained) out += "\n  " + table + " + " + row.substr(0, 160);
    for (const auto& row : lost) out += "\n  " + table + " - " + row.substr(0, 160);
  }
  return out;
}

TEST_P(WriteFaults, EachFailingWriteLeavesTheDatabaseAsItWas) {
  const FaultCase& c = GetParam();
  testing_support::count_writes(db());
  std::int64_t failing = 1;
  for (;; ++failing) {
    ASSERT_LT(failing, 5000) << c.command << " never got through";
    // Zero names no write, as the numbering starts at 1, so the preparation below runs without a
    // failure.
    testing_support::fail_counted_write(db(), 0);
    const std::string args = c.prepare(*this);
    // A failed expectation inside prepare does not stop the test by itself, and a run on
    // half-built data would prove nothing.
    ASSERT_FALSE(HasFailure()) << "preparing " << c.command;
    // Read after the preparation, so that the rows it made do not count as changes of the command.
    const auto before = testing_support::database_contents(db());
    testing_support::fail_counted_write(db(), failing);
    const std::string envelope = call(c.command, args);
    // The command got through, so it made fewer than `failing` writes: with 12 writes, runs 1 to
    // 12 answer an error and run 13 ends the loop.
    if (envelope.starts_with(R"({"ok":)")) break;
    ASSERT_TRUE(envelope.starts_with(R"({"err":)")) << envelope;
    const auto after = testing_support::database_contents(db());
    const std::string kept = changes(before, after);
    // The edit was kept and this command may do so, but its links must then be the old set in
    // full, not a part of the new one.
    if (!kept.empty() && c.leaves == Leaves::NothingOrTheEditWithoutItsLinks) {
      EXPECT_EQ(after.at("links"), before.at("links"))
          << c.command << " with row write " << failing << " failing left a half-rebuilt link set";
      continue;
    }
    ASSERT_EQ(kept, "") << c.command << " with row write " << failing << " failing answered " << envelope
                        << " and kept these changes:";
  }
  const std::int64_t writes = failing - 1;
  // Catches a command that ignores a failed write and still answers ok. If it did so at write 5,
  // the loop would end with 4 expected, while the count would have reached at least 5.
  EXPECT_EQ(testing_support::writes_counted(db()), writes) << c.command << " went on past a failed write";
  // With a single write there would be no partial state to find, so such a case would show
  // nothing.
  EXPECT_GE(writes, 2) << c.command << " is not a command of several writes";
  RecordProperty("row_writes", static_cast<int>(writes));
  std::printf("%s: %lld row writes, each failed once\n", c.command.c_str(), static_cast<long long>(writes));
}

// Failing runs leave their prepared notes behind, so a command that acts on everything matching a
// name must get a new name, or a cleared trash, in each run. Otherwise its work would grow with
// every run and `failing` might never catch up with the number of writes.
const FaultCase kCases[] = {
    {"import_markdown", Leaves::NothingOrTheEditWithoutItsLinks,
     [](WriteFaults& t) {
       // Gives the [[Other]] link in the imported text a note to point to.
       t.sample_note("Other");
       return std::string(R"({"title":"Imported","markdown":"---\naliases: [Imp]\nstatus: new\n---\n# Imported\n\n)"
                          R"(Text with [[Other]].\n\n- [x] done\n\n| x | y |\n|---|---|\n| 1 | 2 |\n"})");
     }},
    {"duplicate_document", Leaves::Nothing,
     [](WriteFaults& t) { return WriteFaults::id_args("id", t.sample_note("Copied")); }},
    {"split_document", Leaves::NothingOrTheEditWithoutItsLinks,
     [](WriteFaults& t) {
       const std::string id = t.sample_note("Whole");
       const auto blocks = t.block_ids(id);
       // Splits at the third block; the size check keeps the index in range should the note have
       // fewer.
       return R"({"id":")" + id + R"(","blockId":")" + (blocks.size() > 2 ? blocks[2] : "") + R"(","keepLink":true})";
     }},
    {"merge_documents", Leaves::Nothing,
     [](WriteFaults& t) {
       const std::string source = t.sample_note("Source");
       const std::string target = t.sample_note("Target");
       // A third note that links to the source, so the merge also has a link from outside the pair
       // to deal with.
       t.note("Pointer", "See [[Source]].");
       return R"({"sourceId":")" + source + R"(","targetId":")" + target + R"("})";
     }},
    {"restore_document_version", Leaves::Nothing,
     [](WriteFaults& t) {
       const std::string id = t.sample_note("Versioned");
       const std::string version =
           WriteFaults::text_of(t.ok("snapshot_document", WriteFaults::id_args("id", id)), "id");
       // Added after the snapshot, so the note differs from the version and the restore has
       // something to undo.
       t.ok("create_block", R"({"documentId":")" + id + R"(","blockType":"paragraph","content":"later","position":9})");
       return WriteFaults::id_args("id", version);
     }},
    {"delete_document", Leaves::Nothing,
     [](WriteFaults& t) {
       const std::string id = t.sample_note("Doomed");
       // The version and the link from another note give the deletion more to deal with than the
       // note and its blocks.
       t.ok("snapshot_document", WriteFaults::id_args("id", id));
       t.note("Linker", "Points to [[Doomed]].");
       return WriteFaults::id_args("id", id);
     }},
    {"delete_collection", Leaves::Nothing,
     [](WriteFaults& t) {
       const std::string id = WriteFaults::text_of(t.ok("create_collection", R"({"name":"Books"})"), "id");
       for (int i = 0; i < 3; ++i) {
         t.ok("create_collection_item", R"({"collectionId":")" + id + R"(","values":{"n":)" + std::to_string(i) + "}}");
       }
       return WriteFaults::id_args("id", id);
     }},
    {"rename_tag", Leaves::Nothing,
     [](WriteFaults& t) {
       // The renaming reaches each holder of the tag, so with a fixed word it would also rewrite
       // the notes and tasks left by earlier runs.
       const std::string tag = t.fresh_word("work");
       for (const char* title : {"Tagged one", "Tagged two"}) {
         const std::string id = t.sample_note(title);
         t.ok("update_document", R"({"id":")" + id + R"(","tags":[")" + tag + R"(","home"]})");
       }
       // A task with the tag, so that the renaming is tried on more than notes.
       t.ok("create_task", R"({"title":"Chore","priority":1,"tags":[")" + tag + R"("]})");
       return R"({"from":")" + tag + R"(","to":")" + t.fresh_word("office") + R"("})";
     }},
    {"bulk_tag_documents", Leaves::Nothing,
     [](WriteFaults& t) {
       return R"({"ids":)" + WriteFaults::quoted_list({t.sample_note("B1"), t.sample_note("B2"), t.sample_note("B3")}) +
              R"(,"tag":"batch","add":true})";
     }},
    {"bulk_trash_documents", Leaves::Nothing,
     [](WriteFaults& t) {
       return R"({"ids":)" + WriteFaults::quoted_list({t.sample_note("T1"), t.sample_note("T2"), t.sample_note("T3")}) +
              "}";
     }},
    {"bulk_move_documents", Leaves::Nothing,
     [](WriteFaults& t) {
       const std::string folder = WriteFaults::text_of(t.ok("create_folder", R"({"name":"Dest"})"), "id");
       return R"({"ids":)" + WriteFaults::quoted_list({t.sample_note("M1"), t.sample_note("M2")}) + R"(,"folderId":")" +
              folder + R"("})";
     }},
    {"empty_trash", Leaves::Nothing,
     [](WriteFaults& t) {
       // The command takes the whole trash, so without this its writes would include the notes of
       // earlier failing runs.
       t.ok("empty_trash");  // what earlier runs left in the trash
       for (const char* title : {"Gone one", "Gone two"}) {
         t.ok("trash_document", WriteFaults::id_args("id", t.sample_note(title)));
       }
       return std::string("{}");
     }},
    {"reorder_blocks", Leaves::Nothing,
     [](WriteFaults& t) {
       const std::string id = t.sample_note("Shuffled");
       auto blocks = t.block_ids(id);
       // Reversing moves every block but the middle one of an odd count, so the new order needs
       // many position changes.
       std::reverse(blocks.begin(), blocks.end());
       return R"({"documentId":")" + id + R"(","blockIds":)" + WriteFaults::quoted_list(blocks) + "}";
     }},
    {"link_unlinked_mention", Leaves::NothingOrTheEditWithoutItsLinks,
     [](WriteFaults& t) {
       const std::string target = t.sample_note("Mentioned");
       // Names the target in two separate paragraphs, as plain text without link brackets.
       const std::string source = t.note("Mentioner", "Mentioned here.\\n\\nAnd Mentioned there.");
       return R"({"sourceDocumentId":")" + source + R"(","targetDocumentId":")" + target + R"("})";
     }},
    {"update_document", Leaves::NothingOrTheEditWithoutItsLinks,
     [](WriteFaults& t) {
       const std::string old_name = t.fresh_word("Old name ");
       const std::string id = t.sample_note(old_name);
       // Links to the old title twice, so the renaming also concerns another note's text. The
       // title is new in each run, so the referrers of earlier runs do not match it.
       t.note("Referrer", "See [[" + old_name + "]] and [[" + old_name + "]] again.");
       return R"({"id":")" + id + R"(","title":")" + t.fresh_word("New name ") + R"(","tags":["renamed"]})";
     }},
};

// The command serves as the test's name, so it must be unique among the cases and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, WriteFaults, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.command; });

}  // namespace
}  // namespace app

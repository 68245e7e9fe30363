/*
 * Runs the link rebuild against a fresh database per test and compares the rows it leaves in
 * `links` with the ids its blocks should give. A typical test stores the target notes, adds a
 * source note with blocks, rebuilds that source and reads its targets back. Targets have to be
 * stored before the rebuild, since names and mentioned ids are looked up while it runs. Failure
 * tests install triggers that reject writes, then check the message and, in one case, that the
 * earlier rows survive. The last test calls the insert and delete steps directly, without a
 * rebuild.
 */
#include "database/links.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "testing/sql.h"
#include "text/clock.h"

namespace db {
namespace {

using namespace testing_support;
using Targets = std::vector<std::string>;

// `link_targets` lists ids in id order, not in order of insertion, so an expected list of
// generated ids is put in the same order before comparing.
Targets sorted(Targets t) {
  std::sort(t.begin(), t.end());
  return t;
}

class RebuildLinks : public ::testing::Test {
 protected:
  testing_support::FreshDatabase f;
  Database& database = *f;

  // The assertion returns from this helper alone: after a failed rebuild the calling test still
  // goes on to its own checks, and the message says which step failed.
  void rebuild(std::string_view id) {
    auto done = rebuild_document_links(database, id);
    ASSERT_TRUE(done.has_value()) << done.error();
  }
};

TEST_F(RebuildLinks, WikiLinkNamesResolveByTitleOrAliasOfLiveNotes) {
  const std::string alpha = add_note(database, "Alpha");
  const std::string aliased = add_note(database, "Gamma", {"The G"});
  // This note makes the cases with "|" and "#" telling: if a name were cut at either sign,
  // [[Note|other]] and [[Note#Part]] would both link here instead of giving no row.
  const std::string bare = add_note(database, "Note");
  const std::string piped = add_note(database, "Note|shown");
  const std::string gone = add_note(database, "Trashed");
  trash(database, gone);

  struct Case {
    const char* text;
    Targets expected;
  };
  const Case cases[] = {
      {"[[Alpha]]", {alpha}},      {"[[  Alpha  ]]", {alpha}},  // blanks around the name
      {"[[ALPHA]]", {alpha}},                                   // ASCII letter case
      {"[[the g]]", {aliased}},                                 // an alias
      {"[[Note|shown]]", {piped}},                              // the whole text is the name
      {"[[Note#Part]]", {}},                                    // names no note
      {"[[Note|other]]", {}},      {"[[Trashed]]", {}},         // a note in the trash is not found by name
      {"[[Nobody]]", {}},          {"[[Alpha]] [[alpha]] [[Gamma]] [[The G]]", {alpha, aliased}},  // one row per target
      {"[[Note]]", {bare}},
  };
  // A new source note per case keeps the cases apart: rows are read back by source id, so what
  // earlier cases wrote does not show. No case names "Source", so the growing number of notes with
  // that title changes no lookup.
  for (const Case& c : cases) {
    const std::string source = add_note(database, "Source");
    add_block(database, source, c.text);
    rebuild(source);
    EXPECT_EQ(link_targets(database, source), sorted(c.expected)) << c.text;
  }
}

// Mentions are checked by id against all stored notes, so a trashed note still gets its row,
// whereas a wiki link to the same note resolves to nothing. The last case holds both forms and
// expects the mention's row alone.
TEST_F(RebuildLinks, MentionsLinkEveryStoredNoteByIdAndSkipUnknownIds) {
  const std::string alpha = add_note(database, "Alpha");
  const std::string gone = add_note(database, "Trashed");
  trash(database, gone);

  struct Case {
    std::string text;
    Targets expected;
  };
  const Case cases[] = {
      {"@[Alpha](doc:" + alpha + ")", {alpha}},
      {"@[x](doc:  " + alpha + " )", {alpha}},    // blanks around the id
      {"@[Old name](doc:" + gone + ")", {gone}},  // a trashed note is still stored
      {"@[x](doc:   )", {}},                      // only blanks: no row, no error
      {"@[x](doc:no-such-note)", {}},             // a missing note is skipped
      {"@[x](doc:" + alpha + ") [[Trashed]]", {alpha}},
  };
  for (const Case& c : cases) {
    const std::string source = add_note(database, "Source");
    add_block(database, source, c.text);
    rebuild(source);
    EXPECT_EQ(link_targets(database, source), sorted(c.expected)) << c.text;
  }
}

TEST_F(RebuildLinks, AMissingMentionDoesNotStopTheLinksAroundIt) {
  const std::string a = add_note(database, "A");
  const std::string b = add_note(database, "B");
  const std::string c = add_note(database, "C");
  const std::string source = add_note(database, "Source");
  add_block(database, source, "@[a](doc:" + a + ")", 0);
  // The unknown id gets as far as the list of targets and is dropped only when the rows are
  // written, between the rows for A and B. Inserting it would break the foreign key and fail the
  // whole rebuild.
  add_block(database, source, "@[ghost](doc:deleted-long-ago)", 1);
  add_block(database, source, "[[B]] and [[C]]", 2);
  rebuild(source);
  EXPECT_EQ(link_targets(database, source), sorted({a, b, c}));
}

// The source is reached by title, by alias and by id, and the plan drops all three because it
// compares resolved ids, not texts. The other note occurs four times, as three mentions and one
// wiki link over two blocks, and still gives one row.
TEST_F(RebuildLinks, NoSelfLinksAndOneRowPerPair) {
  const std::string other = add_note(database, "Other");
  const std::string source = add_note(database, "Self", {"Me"});
  add_block(database, source, "[[Self]] [[me]] @[s](doc:" + source + ")", 0);
  add_block(database, source, "@[o](doc:" + other + ") @[o](doc:" + other + ")", 1);
  add_block(database, source, "@[o](doc:" + other + ") [[Other]]", 2);
  rebuild(source);
  EXPECT_EQ(link_targets(database, source), Targets{other});
  EXPECT_EQ(count(database, "SELECT count(*) FROM links"), 1);
}

TEST_F(RebuildLinks, ReplacesOldRowsAndLeavesIncomingRowsAlone) {
  const std::string a = add_note(database, "A");
  const std::string b = add_note(database, "B");
  const std::string source = add_note(database, "Source");
  ASSERT_TRUE(database.add_link(source, a));
  // Clearing deletes by source id, so this row, which has the rebuilt note as its target, has to
  // remain.
  ASSERT_TRUE(database.add_link(b, source));  // an incoming row
  add_block(database, source, "plain text only");
  rebuild(source);
  EXPECT_TRUE(link_targets(database, source).empty());
  EXPECT_EQ(link_targets(database, b), Targets{source});
}

TEST_F(RebuildLinks, ReadsBlockTextOnlyNeverTheTitleOrContentColumn) {
  const std::string a = add_note(database, "A");
  const std::string source = add_note(database, "[[A]]");
  Document note = **database.get_document(source);
  note.content = "[[A]] @[a](doc:" + a + ")";
  ASSERT_TRUE(database.write_document(note));
  rebuild(source);
  EXPECT_TRUE(link_targets(database, source).empty());
}

// With no blocks the plan is empty, so the delete matches nothing and no insert runs that could
// hit the foreign key.
TEST_F(RebuildLinks, AnIdOfNoNoteSucceedsAndLeavesNoRows) {
  rebuild("no-such-note");
  EXPECT_EQ(count(database, "SELECT count(*) FROM links"), 0);
}

TEST_F(RebuildLinks, SeveralNotesWithOneTitleGiveTheRowTheLookupChooses) {
  add_note(database, "Twin");
  add_note(database, "Twin");
  const std::string source = add_note(database, "Source");
  add_block(database, source, "[[Twin]] [[twin]]");
  rebuild(source);
  // The expected id comes from the lookup itself, so the test holds whichever twin is chosen.
  // [[Twin]] and [[twin]] count as two names and are resolved separately; the second result is
  // dropped as a target already seen.
  const auto chosen = database.find_document_by_title_or_alias("Twin");
  ASSERT_TRUE(chosen && *chosen);
  EXPECT_EQ(link_targets(database, source), Targets{**chosen});
}

// A blank wiki name is trimmed to an empty text and still looked up, unlike a mention with a blank
// id, which is dropped before any lookup.
TEST_F(RebuildLinks, AnEmptyNameLooksUpTheUntitledNote) {
  const std::string untitled = add_note(database, "");
  const std::string source = add_note(database, "Source");
  add_block(database, source, "[[   ]]");
  rebuild(source);
  EXPECT_EQ(link_targets(database, source), Targets{untitled});
}

TEST_F(RebuildLinks, RowsCarryFreshIdsAndTimestamps) {
  const std::string a = add_note(database, "A");
  const std::string source = add_note(database, "Source");
  add_block(database, source, "[[A]]");
  rebuild(source);
  auto row = database.locked([&](Connection& conn) {
    return conn.query_one("SELECT id, created_at FROM links", {},
                          [](const Row& r) -> StorageResult<std::pair<std::string, std::string>> {
                            return std::pair{*r.text(0), *r.text(1)};
                          });
  });
  ASSERT_TRUE(row);
  // A UUID in its usual text form has 32 hex digits and 4 hyphens.
  EXPECT_EQ(row->first.size(), 36u);
  EXPECT_TRUE(text::parse_rfc3339(row->second).has_value());
  EXPECT_TRUE(row->second.ends_with("+00:00"));
}

TEST_F(RebuildLinks, AFailedWriteKeepsThePreviousRows) {
  const std::string a = add_note(database, "A");
  const std::string b = add_note(database, "B");
  const std::string source = add_note(database, "Source");
  add_block(database, source, "[[A]]");
  rebuild(source);
  add_block(database, source, "[[B]]", 1);
  // The trigger rejects the row for B alone. By then the rebuild has deleted the old row and
  // written A again, so finding exactly A afterwards shows that the uncommitted transaction was
  // rolled back as a whole.
  fail_writes(database, "links", "INSERT", "NEW.target_document_id = '" + b + "'");
  auto done = rebuild_document_links(database, source);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "Failed to create wikilink: injected failure");
  EXPECT_EQ(link_targets(database, source), Targets{a});
}

TEST_F(RebuildLinks, FailureTextsNameTheStep) {
  const std::string a = add_note(database, "A");
  const std::string source = add_note(database, "Source");
  add_block(database, source, "@[a](doc:" + a + ")");
  fail_writes(database, "links");
  auto mention = rebuild_document_links(database, source);
  ASSERT_FALSE(mention);
  EXPECT_EQ(mention.error(), "Failed to create document link: injected failure");

  run_sql(database, "DROP TRIGGER injected_INSERT_links");
  fail_writes(database, "links", "DELETE", "1", "kept");
  // SQLite fires a delete trigger per deleted row, and the failed rebuild above left none, so a
  // row is needed for the clearing step to fail. The insert trigger has to be gone first, or this
  // call would be rejected too.
  ASSERT_TRUE(database.add_link(source, a));
  auto clear = rebuild_document_links(database, source);
  ASSERT_FALSE(clear);
  EXPECT_EQ(clear.error(), "Failed to clear document links: kept");

  // A row that cannot be mapped fails the block load.
  run_sql(database, "DROP TRIGGER injected_DELETE_links");
  // SQLite stores 64-bit integers, so the update succeeds and the value is refused only when the
  // block is read. That happens before the transaction begins, hence the load message.
  run_sql(database, "UPDATE blocks SET position = 99999999999 WHERE document_id = '" + source + "'");
  auto load = rebuild_document_links(database, source);
  ASSERT_FALSE(load);
  EXPECT_EQ(load.error(), "Failed to load blocks for links: Integer 99999999999 out of range");
}

TEST(AddLink, KeepsTheFirstRowOfAPairAndRefusesUnknownNotes) {
  testing_support::FreshDatabase f;
  const std::string a = add_note(*f, "A");
  const std::string b = add_note(*f, "B");
  ASSERT_TRUE(f->add_link(a, b));
  ASSERT_TRUE(f->add_link(a, b));
  // Equal ids return success before any statement runs, so the count stays at 1.
  ASSERT_TRUE(f->add_link(a, a));
  EXPECT_EQ(count(*f, "SELECT count(*) FROM links"), 1);
  // The direct insert does not check that the target exists, so the database's own error comes
  // back without a prefix; the rebuild avoids this by checking mentioned ids first.
  auto refused = f->add_link(a, "no-such-note");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "FOREIGN KEY constraint failed");
  ASSERT_TRUE(f->delete_links_from(a));
  EXPECT_EQ(count(*f, "SELECT count(*) FROM links"), 0);
}

}  // namespace
}  // namespace db

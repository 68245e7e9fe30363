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

Targets sorted(Targets t) {
  std::sort(t.begin(), t.end());
  return t;
}

class RebuildLinks : public ::testing::Test {
 protected:
  testing_support::FreshDatabase f;
  Database& db = *f;

  void rebuild(std::string_view id) {
    auto done = rebuild_document_links(db, id);
    ASSERT_TRUE(done.has_value()) << done.error();
  }
};

TEST_F(RebuildLinks, WikiLinkNamesResolveByTitleOrAliasOfLiveNotes) {
  const std::string alpha = add_note(db, "Alpha");
  const std::string aliased = add_note(db, "Gamma", {"The G"});
  const std::string bare = add_note(db, "Note");
  const std::string piped = add_note(db, "Note|shown");
  const std::string gone = add_note(db, "Trashed");
  trash(db, gone);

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
  for (const Case& c : cases) {
    const std::string source = add_note(db, "Source");
    add_block(db, source, c.text);
    rebuild(source);
    EXPECT_EQ(link_targets(db, source), sorted(c.expected)) << c.text;
  }
}

TEST_F(RebuildLinks, MentionsLinkEveryStoredNoteByIdAndSkipUnknownIds) {
  const std::string alpha = add_note(db, "Alpha");
  const std::string gone = add_note(db, "Trashed");
  trash(db, gone);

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
    const std::string source = add_note(db, "Source");
    add_block(db, source, c.text);
    rebuild(source);
    EXPECT_EQ(link_targets(db, source), sorted(c.expected)) << c.text;
  }
}

TEST_F(RebuildLinks, AMissingMentionDoesNotStopTheLinksAroundIt) {
  const std::string a = add_note(db, "A");
  const std::string b = add_note(db, "B");
  const std::string c = add_note(db, "C");
  const std::string source = add_note(db, "Source");
  add_block(db, source, "@[a](doc:" + a + ")", 0);
  add_block(db, source, "@[ghost](doc:deleted-long-ago)", 1);
  add_block(db, source, "[[B]] and [[C]]", 2);
  rebuild(source);
  EXPECT_EQ(link_targets(db, source), sorted({a, b, c}));
}

TEST_F(RebuildLinks, NoSelfLinksAndOneRowPerPair) {
  const std::string other = add_note(db, "Other");
  const std::string source = add_note(db, "Self", {"Me"});
  add_block(db, source, "[[Self]] [[me]] @[s](doc:" + source + ")", 0);
  add_block(db, source, "@[o](doc:" + other + ") @[o](doc:" + other + ")", 1);
  add_block(db, source, "@[o](doc:" + other + ") [[Other]]", 2);
  rebuild(source);
  EXPECT_EQ(link_targets(db, source), Targets{other});
  EXPECT_EQ(count(db, "SELECT count(*) FROM links"), 1);
}

TEST_F(RebuildLinks, ReplacesOldRowsAndLeavesIncomingRowsAlone) {
  const std::string a = add_note(db, "A");
  const std::string b = add_note(db, "B");
  const std::string source = add_note(db, "Source");
  ASSERT_TRUE(db.add_link(source, a));
  ASSERT_TRUE(db.add_link(b, source));  // an incoming row
  add_block(db, source, "plain text only");
  rebuild(source);
  EXPECT_TRUE(link_targets(db, source).empty());
  EXPECT_EQ(link_targets(db, b), Targets{source});
}

TEST_F(RebuildLinks, ReadsBlockTextOnlyNeverTheTitleOrContentColumn) {
  const std::string a = add_note(db, "A");
  const std::string source = add_note(db, "[[A]]");
  Document note = **db.get_document(source);
  note.content = "[[A]] @[a](doc:" + a + ")";
  ASSERT_TRUE(db.write_document(note));
  rebuild(source);
  EXPECT_TRUE(link_targets(db, source).empty());
}

TEST_F(RebuildLinks, AnIdOfNoNoteSucceedsAndLeavesNoRows) {
  rebuild("no-such-note");
  EXPECT_EQ(count(db, "SELECT count(*) FROM links"), 0);
}

TEST_F(RebuildLinks, SeveralNotesWithOneTitleGiveTheRowTheLookupChooses) {
  add_note(db, "Twin");
  add_note(db, "Twin");
  const std::string source = add_note(db, "Source");
  add_block(db, source, "[[Twin]] [[twin]]");
  rebuild(source);
  const auto chosen = db.find_document_by_title_or_alias("Twin");
  ASSERT_TRUE(chosen && *chosen);
  EXPECT_EQ(link_targets(db, source), Targets{**chosen});
}

TEST_F(RebuildLinks, AnEmptyNameLooksUpTheUntitledNote) {
  const std::string untitled = add_note(db, "");
  const std::string source = add_note(db, "Source");
  add_block(db, source, "[[   ]]");
  rebuild(source);
  EXPECT_EQ(link_targets(db, source), Targets{untitled});
}

TEST_F(RebuildLinks, RowsCarryFreshIdsAndTimestamps) {
  const std::string a = add_note(db, "A");
  const std::string source = add_note(db, "Source");
  add_block(db, source, "[[A]]");
  rebuild(source);
  auto row = db.locked([&](Connection& conn) {
    return conn.query_one("SELECT id, created_at FROM links", {},
                          [](const Row& r) -> StorageResult<std::pair<std::string, std::string>> {
                            return std::pair{*r.text(0), *r.text(1)};
                          });
  });
  ASSERT_TRUE(row);
  EXPECT_EQ(row->first.size(), 36u);
  EXPECT_TRUE(text::parse_rfc3339(row->second).has_value());
  EXPECT_TRUE(row->second.ends_with("+00:00"));
}

TEST_F(RebuildLinks, AFailedWriteKeepsThePreviousRows) {
  const std::string a = add_note(db, "A");
  const std::string b = add_note(db, "B");
  const std::string source = add_note(db, "Source");
  add_block(db, source, "[[A]]");
  rebuild(source);
  add_block(db, source, "[[B]]", 1);
  fail_writes(db, "links", "INSERT", "NEW.target_document_id = '" + b + "'");
  auto done = rebuild_document_links(db, source);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error(), "Failed to create wikilink: injected failure");
  EXPECT_EQ(link_targets(db, source), Targets{a});
}

TEST_F(RebuildLinks, FailureTextsNameTheStep) {
  const std::string a = add_note(db, "A");
  const std::string source = add_note(db, "Source");
  add_block(db, source, "@[a](doc:" + a + ")");
  fail_writes(db, "links");
  auto mention = rebuild_document_links(db, source);
  ASSERT_FALSE(mention);
  EXPECT_EQ(mention.error(), "Failed to create document link: injected failure");

  run_sql(db, "DROP TRIGGER injected_INSERT_links");
  fail_writes(db, "links", "DELETE", "1", "kept");
  ASSERT_TRUE(db.add_link(source, a));
  auto clear = rebuild_document_links(db, source);
  ASSERT_FALSE(clear);
  EXPECT_EQ(clear.error(), "Failed to clear document links: kept");

  // A row that cannot be mapped fails the block load.
  run_sql(db, "DROP TRIGGER injected_DELETE_links");
  run_sql(db, "UPDATE blocks SET position = 99999999999 WHERE document_id = '" + source + "'");
  auto load = rebuild_document_links(db, source);
  ASSERT_FALSE(load);
  EXPECT_EQ(load.error(), "Failed to load blocks for links: Integer 99999999999 out of range");
}

TEST(AddLink, KeepsTheFirstRowOfAPairAndRefusesUnknownNotes) {
  testing_support::FreshDatabase f;
  const std::string a = add_note(*f, "A");
  const std::string b = add_note(*f, "B");
  ASSERT_TRUE(f->add_link(a, b));
  ASSERT_TRUE(f->add_link(a, b));
  ASSERT_TRUE(f->add_link(a, a));
  EXPECT_EQ(count(*f, "SELECT count(*) FROM links"), 1);
  auto refused = f->add_link(a, "no-such-note");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "FOREIGN KEY constraint failed");
  ASSERT_TRUE(f->delete_links_from(a));
  EXPECT_EQ(count(*f, "SELECT count(*) FROM links"), 0);
}

}  // namespace
}  // namespace db

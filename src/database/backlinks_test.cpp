// Backlinks, unlinked mentions and the conversion of a mention into a link,
// over a real database; link rows are written directly where the link
// rebuild is not the subject.
#include <gtest/gtest.h>

#include <set>

#include "database/database.h"
#include "database/links.h"
#include "json/list_writer.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace db {

// Readable failures: the test framework would print the record's bytes.
inline void PrintTo(const NoteSnippet& snippet, std::ostream* os) { *os << json::record_text(snippet); }

namespace {

using testing_support::FreshDatabase;
using testing_support::ids;
using testing_support::run_sql;

// Gives each test its own database and short helpers to fill it. Notes must be added before the
// blocks and links that name them, and the two counters keep the generated row ids apart within a
// test.
class LinksToANote : public ::testing::Test {
 protected:
  // The creation time is fixed and differs from the default update time, so tests steer the
  // newest-first order through `updated_at` alone.
  void note(std::string id, std::string title, std::string updated_at = "2026-01-01T00:00:00Z") {
    Document d = testing_support::note(std::move(id), std::move(title), updated_at);
    d.created_at = "2025-01-01T00:00:00Z";
    ASSERT_TRUE(f->insert_document(d));
  }
  void block(std::string note_id, std::string content, std::int32_t position = 0) {
    // Built in a statement of its own because the next one moves `note_id` away.
    const std::string id = note_id + "-" + std::to_string(next_block_++);
    ASSERT_TRUE(f->insert_block(testing_support::block(id, std::move(note_id), std::move(content), position)));
  }
  void link(std::string_view source, std::string_view target) {
    run_sql(*f,
            "INSERT INTO links (id, source_document_id, target_document_id, created_at) "
            "VALUES (?1, ?2, ?3, 't')",
            {ov_id(), source, target});
  }
  std::string ov_id() { return "link-" + std::to_string(next_link_++); }
  std::vector<std::string> contents(std::string_view note_id) {
    return testing_support::contents(f->load_blocks(note_id).value());
  }

  FreshDatabase f;
  int next_block_ = 0;
  int next_link_ = 0;
};

// The link rows decide who is listed: "quiet" has none, and "gone" has one but is in the trash.
// The padded title " Alpha " is still met by "[[Alpha]]", so the spaces around it do not count.
TEST_F(LinksToANote, BacklinksNewestFirstWithTheirContext) {
  note("alpha", " Alpha ");
  note("old", "Old source", "2026-01-01T00:00:00Z");
  note("new", "New source", "2026-03-01T00:00:00Z");
  note("gone", "Trashed source");
  note("quiet", "Not linking");
  block("old", "nothing here", 0);
  // Inserted before the block at position 1 but placed after it. The context comes from the lowest
  // position that matches, so "before that, [[Alpha]] first" is expected, not this text.
  block("old", "later: see [[Alpha]] for more", 2);
  block("old", "before that, [[Alpha]] first", 1);
  // Holds no wiki link, so this block is found through "doc:alpha".
  block("new", "ping @[the first letter](doc:alpha) today");
  block("gone", "[[Alpha]]");
  link("old", "alpha");
  link("new", "alpha");
  link("gone", "alpha");
  ASSERT_TRUE(f->trash_document("gone"));

  const auto backlinks = f->list_backlinks("alpha").value();
  ASSERT_EQ(ids(backlinks), (std::vector<std::string>{"new", "old"}));
  EXPECT_EQ(backlinks[0], (NoteSnippet{"new", "New source", "ping @[the first letter](doc:alpha) today"}));
  EXPECT_EQ(backlinks[1], (NoteSnippet{"old", "Old source", "before that, [[Alpha]] first"}));
}

TEST_F(LinksToANote, BacklinkSnippetNeedles) {
  note("alpha", "Alpha");
  note("by-id", "By id");
  note("by-alias", "By alias");
  const std::string filler(200, 'x');
  // Found through the id; the title is not in the block, so the window opens
  // at its start.
  block("by-id", "@[first](doc:alpha) " + filler);
  // The search for the wiki link is case-sensitive, so "[[alpha]]" does not match "[[Alpha]]". The
  // note stays in the list because of its link row, with an empty snippet.
  block("by-alias", "see [[alpha]] in lower case");
  link("by-id", "alpha");
  link("by-alias", "alpha");
  const auto backlinks = f->list_backlinks("alpha").value();
  ASSERT_EQ(backlinks.size(), 2u);
  // Both notes carry the same `updated_at`, which leaves their order open, so they are told apart
  // by id.
  for (const auto& b : backlinks) {
    if (b.id == "by-id") {
      // The mention and its space take 20 bytes, so the 140 kept hold 120 of the 200 filler
      // letters before the ellipsis.
      EXPECT_EQ(b.snippet, ("@[first](doc:alpha) " + filler).substr(0, 140) + "\u2026");
    } else {
      EXPECT_EQ(b.snippet, "");  // neither the exact wiki link nor the id pattern
    }
  }
}

TEST_F(LinksToANote, BacklinksOfATrashedOrUnknownNote) {
  note("alpha", "Alpha");
  note("src", "Source");
  block("src", "[[Alpha]]");
  link("src", "alpha");
  ASSERT_TRUE(f->trash_document("alpha"));
  // Only the linking note must be out of the trash; the target may be in it.
  EXPECT_EQ(ids(f->list_backlinks("alpha").value()), std::vector<std::string>{"src"});
  // An unknown id is an empty answer, not an error: `value()` would throw on a failure.
  EXPECT_TRUE(f->list_backlinks("unknown").value().empty());
  EXPECT_TRUE(f->list_unlinked_mentions("unknown").value().empty());
  EXPECT_FALSE(f->convert_mention_to_link("src", "unknown").value());
}

// Each note left out fails for one reason: it is the target itself, has a link row, holds the wiki
// link in its text, is in the trash, or never names the title.
TEST_F(LinksToANote, UnlinkedMentions) {
  note("alpha", " Alpha ");
  note("plain", "Plain mention", "2026-02-01T00:00:00Z");
  note("shouting", "Shouting", "2026-03-01T00:00:00Z");
  note("linked-row", "Linked by row");
  note("linked-text", "Linked in text");
  note("trashed", "Trashed");
  note("unrelated", "Unrelated");
  block("alpha", "Alpha mentions itself");
  block("plain", "intro", 0);
  block("plain", "see the alpha notes", 1);
  block("shouting", "ALPHA!");
  block("linked-row", "alpha");
  link("linked-row", "alpha");
  // A plain mention on its own, but the wiki link in the next block rules out the whole note.
  block("linked-text", "alpha here", 0);
  block("linked-text", "and [[Alpha]] there", 1);
  block("trashed", "alpha");
  ASSERT_TRUE(f->trash_document("trashed"));
  block("unrelated", "beta");

  const auto mentions = f->list_unlinked_mentions("alpha").value();
  // Newest first: March before February. "ALPHA!" counts because ASCII case is ignored and
  // punctuation may follow the title.
  ASSERT_EQ(ids(mentions), (std::vector<std::string>{"shouting", "plain"}));
  EXPECT_EQ(mentions[0].snippet, "ALPHA!");
  EXPECT_EQ(mentions[1], (NoteSnippet{"plain", "Plain mention", "see the alpha notes"}));
}

TEST_F(LinksToANote, MentionsFoldOnlyAsciiLettersAndNeedATitle) {
  note("emile", "Émile");
  note("lower", "Lower");
  note("upper", "Upper");
  block("lower", "dear émile");
  block("upper", "dear Émile");
  // "É" and "é" lie outside ASCII and are not folded together, so only the block with the exact
  // capital matches.
  EXPECT_EQ(ids(f->list_unlinked_mentions("emile").value()), std::vector<std::string>{"upper"});

  note("blank", " \t ");
  note("any", "Any");
  // The same whitespace as the blank title, so a search for the untrimmed title would find it
  // here.
  block("any", " \t ");
  EXPECT_TRUE(f->list_unlinked_mentions("blank").value().empty());
  EXPECT_FALSE(f->convert_mention_to_link("any", "blank").value());
}

// One call converts one mention. The link takes the title's trimmed spelling, not the mention's,
// so "ALPHA" becomes "[[Alpha]]".
TEST_F(LinksToANote, ConvertsTheFirstPlainMention) {
  note("alpha", " Alpha ", "2026-01-01T00:00:00Z");
  note("src", "Source", "2026-02-02T00:00:00Z");
  block("src", "see alpha notes and alpha again", 0);
  block("src", "ALPHA later", 1);
  ASSERT_TRUE(f->convert_mention_to_link("src", "alpha").value());
  EXPECT_EQ(contents("src"), (std::vector<std::string>{"see [[Alpha]] notes and alpha again", "ALPHA later"}));
  // That block now holds the link; the next mention is in the next block.
  ASSERT_TRUE(f->convert_mention_to_link("src", "alpha").value());
  EXPECT_EQ(contents("src"), (std::vector<std::string>{"see [[Alpha]] notes and alpha again", "[[Alpha]] later"}));
  // The second "alpha" in the first block is still plain, but a block that already holds the link
  // is passed over, so nothing is left to convert.
  EXPECT_FALSE(f->convert_mention_to_link("src", "alpha").value());
  // Only the block was written.
  EXPECT_EQ(f->get_document("src").value()->updated_at, "2026-02-02T00:00:00Z");
  EXPECT_FALSE(f->convert_mention_to_link("unknown", "alpha").value());
}

TEST_F(LinksToANote, ConversionNeverWritesInsideALink) {
  note("alpha", "Alpha");
  note("src", "Source");
  // Every "alpha" here sits inside a link: within a longer title, as the label of a mention, and
  // as a wiki link in lower case. Writing brackets into one of them would break it, so the block
  // must stay as it is.
  block("src", "[[Alphabet]] and @[Alpha](doc:x) and [[alpha]]", 0);
  // "[[Alphabet]]" is not a link to Alpha, so it does not hold back the conversion of the plain
  // word after it.
  block("src", "[[Alphabet]] then alpha", 1);
  ASSERT_TRUE(f->convert_mention_to_link("src", "alpha").value());
  EXPECT_EQ(contents("src"), (std::vector<std::string>{"[[Alphabet]] and @[Alpha](doc:x) and [[alpha]]",
                                                       "[[Alphabet]] then [[Alpha]]"}));
  EXPECT_FALSE(f->convert_mention_to_link("src", "alpha").value());
}

TEST_F(LinksToANote, MentionsOfATrashedNoteCanBeConverted) {
  note("alpha", "Alpha");
  note("src", "Source");
  block("src", "about alpha");
  ASSERT_TRUE(f->trash_document("alpha"));
  // As with backlinks, trashing the target leaves its title usable: the mention is listed and can
  // still be converted.
  EXPECT_EQ(ids(f->list_unlinked_mentions("alpha").value()), std::vector<std::string>{"src"});
  ASSERT_TRUE(f->convert_mention_to_link("src", "alpha").value());
  EXPECT_EQ(contents("src"), std::vector<std::string>{"about [[Alpha]]"});
}

}  // namespace
}  // namespace db

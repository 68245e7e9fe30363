/*
 * Writes notes straight into the database, then runs the search, backlink and mention commands by
 * name and compares their answers. Backlinks come from the links table, so a test that inserts a
 * note with a link rebuilds that note's links before asking for them. `link_unlinked_mention`
 * changes both sides: it rewrites the source's block and rebuilds its links, which turns a mention
 * into a backlink. Failure tests break the tables first and check the words each command puts
 * before the store's message.
 */
#include "database/links.h"
#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "testing/failing_writes.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::fail_writes;
using testing_support::run_sql;

class SearchCommands : public CommandTest {
 protected:
  // Inserts a note and its blocks, with ids such as "alpha-0" and "alpha-1" and the index as last
  // argument. A failed ASSERT leaves only this helper, so the test itself goes on.
  void note(const std::string& id, const std::string& title, const std::vector<std::string>& blocks,
            const std::string& updated_at = "2026-01-01T00:00:00Z") {
    db::Document d = testing_support::note(id, title, updated_at);
    d.created_at = "2025-01-01T00:00:00Z";
    ASSERT_TRUE(db().insert_document(d));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      ASSERT_TRUE(db().insert_block(
          testing_support::block(id + "-" + std::to_string(i), id, blocks[i], static_cast<std::int32_t>(i))));
    }
  }
  // Key and value go through the JSON writer, so any text is escaped properly: "query" and "plan"
  // give {"query":"plan"}.
  static std::string args(std::string_view key, std::string_view value) {
    std::string out = "{";
    json::write_string(out, key);
    out += ':';
    json::write_string(out, value);
    return out + "}";
  }
  // Renaming the tables makes every later statement that uses the old names fail, while the
  // sign-in check still works because profiles is left alone.
  void break_storage() {
    run_sql(db(), "ALTER TABLE documents RENAME TO gone; ALTER TABLE links RENAME TO gone_links");
  }
};

TEST_F(SearchCommands, SearchNotesAnswersHitsBestFirst) {
  note("exact", "Plan", {"the plan"}, "2026-01-01T00:00:00Z");
  note("starts", "Planning", {}, "2026-02-01T00:00:00Z");
  // The better score wins over the newer date: "Plan" is older but comes first with 102.0 against
  // 40.0. "Planning" has no blocks, so its title serves as the snippet.
  EXPECT_EQ(call("search_notes", args("query", "plan")),
            R"({"ok":[{"id":"exact","title":"Plan","snippet":"the plan","score":102.0,)"
            R"("updated_at":"2026-01-01T00:00:00Z","tags":[],"folder_id":null,"is_favorite":false},)"
            R"({"id":"starts","title":"Planning","snippet":"Planning","score":40.0,)"
            R"("updated_at":"2026-02-01T00:00:00Z","tags":[],"folder_id":null,"is_favorite":false}]})");
  // A query of spaces only is no error; it finds nothing.
  EXPECT_EQ(call("search_notes", args("query", "  ")), R"({"ok":[]})");
  EXPECT_EQ(err("search_notes", "{}"),
            "invalid args `query` for command `search_notes`: command search_notes missing required key query");
  EXPECT_EQ(err("search_notes", R"({"query":5})"),
            "invalid args `query` for command `search_notes`: invalid type: integer `5`, expected a string");
}

TEST_F(SearchCommands, SearchDocumentsAnswersTheNotesInHitOrder) {
  // The weaker match is both newer and inserted first, so only ranking by hit can put "exact"
  // ahead of it.
  note("starts", "Planning", {}, "2026-02-01T00:00:00Z");
  note("exact", "Plan", {}, "2026-01-01T00:00:00Z");
  note("other", "Other", {});
  const json::Value found = ok("search_documents", args("query", "plan"));
  ASSERT_EQ(found.as_array().size(), 2u);
  EXPECT_EQ(text_of(found.as_array()[0], "id"), "exact");
  EXPECT_EQ(text_of(found.as_array()[1], "id"), "starts");
  EXPECT_TRUE(found.as_array()[0].find("properties"));  // whole note records
  EXPECT_EQ(call("search_documents", args("query", "")), R"({"ok":[]})");
}

TEST_F(SearchCommands, APastedParagraphIsSearchedForItsFirstWordsAndAHugeWordWhole) {
  std::string paragraph;
  // Builds "word0 word1 ... word999"; the first word gets no space before it.
  for (int i = 0; i < 1000; ++i) paragraph += (i ? " word" : "word") + std::to_string(i);
  const std::string huge_word(70'000, 'x');
  note("paragraph", "Pasted", {paragraph});
  note("huge", "Huge", {huge_word});
  // Shares just the first word with the paragraph, so it must not turn up when the whole paragraph
  // is the query.
  note("other", "Other", {"word0 alone"});
  const struct {
    std::string query;
    // The id of the one note expected, or empty when nothing may be found. In the last case
    // "word1" and the huge word each occur, but in different notes, and a hit needs both.
    std::string found;
  } cases[] = {{paragraph, "paragraph"}, {huge_word, "huge"}, {"word1 " + huge_word, ""}};
  for (const auto& c : cases) {
    for (const std::string command : {"search_notes", "search_documents"}) {
      const json::Value hits = ok(command, args("query", c.query));
      ASSERT_TRUE(hits.is_array()) << command << " " << c.query.size();
      ASSERT_EQ(hits.as_array().size(), c.found.empty() ? 0u : 1u) << command << " " << c.query.size();
      if (!c.found.empty()) {
        EXPECT_EQ(text_of(hits.as_array()[0], "id"), c.found) << command;
      }
    }
  }
}

// The ids name no notes, which does not matter: the missing table fails the call before that
// could.
TEST_F(SearchCommands, StorageFailuresCarryEachCommandsPrefix) {
  break_storage();
  EXPECT_EQ(err("search_notes", args("query", "x")), "Failed to search: no such table: documents");
  EXPECT_EQ(err("search_documents", args("query", "x")), "Failed to search documents: no such table: documents");
  EXPECT_EQ(err("get_backlinks", args("documentId", "a")), "Failed to get backlinks: no such table: documents");
  EXPECT_EQ(err("get_unlinked_mentions", args("documentId", "a")),
            "Failed to find unlinked mentions: no such table: documents");
  EXPECT_EQ(err("link_unlinked_mention", R"({"sourceDocumentId":"a","targetDocumentId":"b"})"),
            "Failed to link that mention: no such table: documents");
}

TEST_F(SearchCommands, BacklinksMentionsAndConversion) {
  note("alpha", "Alpha", {});
  note("linker", "Linker", {"see [[Alpha]]"}, "2026-02-01T00:00:00Z");
  note("mentioner", "Mentioner", {"about alpha, really"}, "2026-03-01T00:00:00Z");
  // The command reads stored link rows, so the typed [[Alpha]] counts as a backlink only once they
  // are built.
  ASSERT_TRUE(db::rebuild_document_links(db(), "linker"));
  ASSERT_TRUE(db::rebuild_document_links(db(), "mentioner"));

  EXPECT_EQ(call("get_backlinks", args("documentId", "alpha")),
            R"({"ok":[{"id":"linker","title":"Linker","snippet":"see [[Alpha]]"}]})");
  // The mention is found although it is written "alpha" and the title is "Alpha".
  EXPECT_EQ(call("get_unlinked_mentions", args("documentId", "alpha")),
            R"({"ok":[{"id":"mentioner","title":"Mentioner","snippet":"about alpha, really"}]})");
  // An unknown note gives an empty list, not an error.
  EXPECT_EQ(call("get_backlinks", args("documentId", "none")), R"({"ok":[]})");
  EXPECT_EQ(call("get_unlinked_mentions", args("documentId", "none")), R"({"ok":[]})");

  EXPECT_EQ(call("link_unlinked_mention", R"({"sourceDocumentId":"mentioner","targetDocumentId":"alpha"})"),
            R"({"ok":true})");
  // The source's links were rebuilt: it is a backlink now, no longer a mention.
  EXPECT_EQ(call("get_unlinked_mentions", args("documentId", "alpha")), R"({"ok":[]})");
  const json::Value backlinks = ok("get_backlinks", args("documentId", "alpha"));
  ASSERT_EQ(backlinks.as_array().size(), 2u);
  // The link is written with the title's own capitals, and the text around it stays as it was.
  EXPECT_EQ(text_of(backlinks.as_array()[0], "snippet"), "about [[Alpha]], really");

  // The only mention is a link by now, so nothing is left to convert and the answer is false.
  EXPECT_EQ(call("link_unlinked_mention", R"({"sourceDocumentId":"mentioner","targetDocumentId":"alpha"})"),
            R"({"ok":false})");
  // A target that does not exist is also answered with false, not with an error.
  EXPECT_EQ(call("link_unlinked_mention", R"({"sourceDocumentId":"mentioner","targetDocumentId":"none"})"),
            R"({"ok":false})");
  EXPECT_EQ(err("link_unlinked_mention", R"({"sourceDocumentId":"mentioner"})"),
            "invalid args `targetDocumentId` for command `link_unlinked_mention`: command link_unlinked_mention "
            "missing required key targetDocumentId");
}

TEST_F(SearchCommands, AMentionInBracketsBecomesOneWorkingLink) {
  // Brackets typed right around a mention belong to the link written there:
  // a "[" left before "[[" would make the link's name start with "[".
  const struct {
    const char* text;
    // The block's text after the call. Brackets opened before the mention are taken into the link,
    // but in the last case no bracket was opened, so the stray "]" stays behind the link's own
    // two.
    const char* linked;
  } cases[] = {
      {"see [alpha] here", "see [[Alpha]] here"}, {"see [alpha", "see [[Alpha]]"},
      {"see [[alpha", "see [[Alpha]]"},           {"see [[alpha] here", "see [[Alpha]] here"},
      {"see alpha] here", "see [[Alpha]]] here"},
  };
  note("alpha", "Alpha", {});
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own source note, src-0 to src-4, so an earlier link cannot affect a later
    // count.
    const std::string source = "src-" + std::to_string(n++);
    note(source, "Source " + source, {c.text});
    EXPECT_EQ(call("link_unlinked_mention", R"({"sourceDocumentId":")" + source + R"(","targetDocumentId":"alpha"})"),
              R"({"ok":true})")
        << c.text;
    EXPECT_EQ(db().load_blocks(source).value().at(0).content, c.linked) << c.text;
    // One row to alpha shows that the written brackets also read back as a link to that note, not
    // merely look like one.
    EXPECT_EQ(testing_support::count(db(),
                                     "SELECT COUNT(*) FROM links WHERE source_document_id = ?1 "
                                     "AND target_document_id = 'alpha'",
                                     {source}),
              1)
        << c.text;
  }
}

TEST_F(SearchCommands, ARebuildFailureAnswersItsOwnMessageAndKeepsTheBlock) {
  note("alpha", "Alpha", {});
  note("src", "Source", {"about alpha"});
  // The store refuses every new link row.
  fail_writes(db(), "links", "INSERT", "1", "no links today");
  // Only the rebuild of the links fails here, and its prefix differs from the "Failed to link that
  // mention" of the other storage errors.
  EXPECT_EQ(err("link_unlinked_mention", R"({"sourceDocumentId":"src","targetDocumentId":"alpha"})"),
            "Failed to create wikilink: no links today");
  // The rewritten text stays in the block although the call answered with an error, so a caller
  // cannot take that error to mean that nothing changed.
  EXPECT_EQ(db().load_blocks("src").value().at(0).content, "about [[Alpha]]");
}

TEST_F(SearchCommands, NeedASignedInProfile) {
  state_->session.clear();
  for (const char* name :
       {"search_notes", "search_documents", "get_backlinks", "get_unlinked_mentions", "link_unlinked_mention"}) {
    // The empty arguments would be refused as well, so this message shows that the sign-in check
    // comes first.
    EXPECT_EQ(err(name, "{}"), "Sign in first.") << name;
  }
}

}  // namespace
}  // namespace app

// The search through the text index on disk answers exactly what the plain
// search answers: compared on a generated vault, after every kind of write
// the triggers must list (on this connection and on another), on a file
// that held notes before it had the index, while the index's segments are
// merged in small steps, and on a file whose background indexing was stopped.
#include "search/text_index_search.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "database/database.h"
#include "search/note_search.h"
#include "testing/search_test_printers.h"
#include "search/text_index.h"
#include "search/text_index_merging.h"
#include "search/text_index_store.h"
#include "base/format.h"
#include "base/try.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sample_vault.h"
#include "testing/sql.h"

namespace search {
namespace {

using testing_support::FreshDatabase;
using testing_support::open_database;
using testing_support::run_sql;

class TextIndexMatchesPlainSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    vault = testing_support::write_sample_vault(*f, {.notes = 300, .block_text_bytes = 1200, .seed = 3}).value();
  }

  std::vector<std::string> queries() const {
    const auto& w = vault.words;
    std::vector<std::string> q = {
        w[0],
        w[5],
        w[30],
        w[200],
        w[1500],
        w[2999],
        "café",
        "école",
        "straße",
        "i̇stanbul",
        "istanbul",
        "kelvin",
        "σοφιας",
        "σοφιασ",
        "100%",
        "snake_case",
        "plan",
        "the and",
        w[3] + " " + w[300],
        w[2] + " -" + w[7],
        "tag:work " + w[0],
        "is:fav " + w[1],
        "in:work " + w[4],
        "prop:status=prog " + w[0],
        "\"" + w[0] + " " + w[1] + "\"",
        "tailword \"tailword\nheadword\"",
        "plan ka",
        "zzzabsent",
        // Word and filter kinds of every sort, and shorter words and letters
        // whose lower-casing changes them beside words the index looks up.
        w[21],
        w[24],
        w[25],
        w[31],
        "CAFÉ",
        "i̇zmir",
        "σοφια",
        "[[",
        "doc:",
        "@[",
        w[40] + " " + w[41] + " " + w[42],
        "tag:work",
        "tag:\"big plan\" " + w[9],
        "-tag:work " + w[12],
        "is:daily " + w[1],
        "is:unfiled " + w[60],
        "in:projects " + w[4],
        "in:clients/work " + w[6],
        "prop:done=tru " + w[8],
        "-" + w[0] + " " + w[10],
        "nothing-like-this-anywhere",
        "a b c d e f plan",
        "kelvin plan",
        "é plan",
        "tailword headword \"tailword\nheadword\"",
        "tailword headword -\"tailword\nheadword\"",
        "tie",
        // Words of two letters, also beyond ASCII, at the ends of texts and
        // in none; words to exclude found in some notes' blocks or heads.
        w[2],
        w[5],
        "fé",
        "ße",
        "σο",
        "i̇",
        "xq",
        "qx",
        "qj",
        "zz",
        w[2] + " " + w[20],
        w[0] + " -" + w[5],
        w[20] + " -" + w[0],
        w[20] + " -" + w[2],
        w[1] + " -" + vault.tags[0],
        w[1] + " -zzzabsent",
    };
    for (std::size_t i = 0; i < vault.tags.size(); i += 6) q.push_back("tag:\"" + vault.tags[i] + "\" " + w[i]);
    for (std::size_t i = 0; i < 4; ++i) q.push_back(vault.titles[i * 7]);
    q.insert(q.end(), more_queries.begin(), more_queries.end());
    return q;
  }

  // Brings the index up to date, waiting for a background indexing it starts.
  static bool catch_up(db::Database& through) {
    if (prepare_text_index(through)) return true;
    wait_for_text_index(through);
    return prepare_text_index(through);
  }

  // Every query through the index (which must become current) against the
  // plain search.
  void expect_same_answers(std::string_view when, db::Database& through) {
    ASSERT_TRUE(catch_up(through)) << when;
    for (const std::string& line : queries()) {
      const SearchQuery query = parse_search_query(line);
      const std::vector<std::size_t> indexable = indexable_words(query);
      if (indexable.empty()) continue;
      auto plain = through.locked([&](db::Connection& conn) { return search_notes_plain(conn, query); });
      auto indexed =
          through.locked([&](db::Connection& conn) { return search_through_text_index(conn, query, indexable); });
      ASSERT_TRUE(plain && indexed) << when << ": " << line;
      ASSERT_TRUE(*indexed) << when << ": " << line << " was not looked up";
      ASSERT_EQ(plain->size(), (*indexed)->size()) << when << ": " << line;
      for (std::size_t i = 0; i < plain->size(); ++i) {
        ASSERT_EQ((*plain)[i], (**indexed)[i]) << when << ": " << line << " hit " << i;
      }
      auto answered = search_notes(through, line);
      ASSERT_TRUE(answered) << when << ": " << line;
      EXPECT_EQ(*answered, *plain) << when << ": " << line;
    }
  }

  // Lists every note to be indexed again, as a file from before the index
  // or another program's many writes do.
  void list_every_note() {
    run_sql(*f, "INSERT OR IGNORE INTO search_text_pending (document_id) SELECT id FROM documents");
  }

  static bool merging_held(db::Database& in) {
    return in.locked([](db::Connection& conn) { return index_merging_held(conn); }).value();
  }

  FreshDatabase f;
  testing_support::SampleVault vault;
  std::vector<std::string> more_queries;  // asked after those above
};

TEST_F(TextIndexMatchesPlainSearch, AfterEachKindOfWrite) {
  expect_same_answers("fresh vault", *f);
  const auto& ids = vault.note_ids;

  run_sql(*f, "UPDATE blocks SET content = ?1 WHERE rowid = 40",
          {"\u212Aelvin \u00C9COLE \u0130stanbul \u03A3\u039F\u03A6\u0399\u0391\u03A3 plan"});
  run_sql(*f, "UPDATE documents SET content = ?1 WHERE id = ?2", {"KELVIN \u212A \u0130STANBUL \u00C9cole", ids[42]});
  const auto two = f->locked([&](db::Connection& c) {
    return c.query("SELECT rowid FROM blocks WHERE document_id = ?1 ORDER BY rowid LIMIT 2", {ids[43]},
                   [](const db::Row& row) { return row.int64(0); });
  });
  ASSERT_TRUE(two && two->size() == 2);
  run_sql(*f, "UPDATE blocks SET content = 'text that ends in tailword' WHERE rowid = ?1", {(*two)[0]});
  run_sql(*f, "UPDATE blocks SET content = 'headword begins this one' WHERE rowid = ?1", {(*two)[1]});
  // Words of two letters only where a text ends: a note's last block, its
  // only block, its content with no block, its property text.
  db::Document pairs = testing_support::note("pair-content", "Pairs");
  pairs.content = "content that ends in QX";
  ASSERT_TRUE(f->insert_document(pairs));
  ASSERT_TRUE(f->insert_document(testing_support::note("pair-blocks", "Blocks")));
  ASSERT_TRUE(f->insert_block(testing_support::block("pair-blocks-0", "pair-blocks", "the first block", 0)));
  ASSERT_TRUE(f->insert_block(testing_support::block("pair-blocks-1", "pair-blocks", "the last ends in xQ", 1)));
  ASSERT_TRUE(f->insert_document(testing_support::note("pair-only", "")));
  ASSERT_TRUE(f->insert_block(testing_support::block("pair-only-0", "pair-only", "Qx", 0)));
  db::Document coded = testing_support::note("pair-property", "");
  coded.properties = json::Object{{"Code", json::Value("QJ")}};
  ASSERT_TRUE(f->insert_document(coded));
  expect_same_answers("letters that lower-case differently, a word across blocks, two letters where texts end", *f);

  run_sql(*f,
          "INSERT INTO blocks (id, document_id, block_type, content, position) VALUES ('new-1', ?1, 'text', ?2, -1)",
          {ids[4], "plan plan plan plan plan plan zzzadded"});
  run_sql(*f, "DELETE FROM blocks WHERE rowid IN (5, 6, 7)");
  ASSERT_TRUE(f->trash_document(ids[10]));
  ASSERT_TRUE(f->delete_document(ids[12]));  // its blocks go by cascade
  expect_same_answers("blocks inserted and deleted, a note trashed, one deleted", *f);

  ASSERT_TRUE(f->restore_document(ids[10]));
  auto note = f->get_document(ids[13]).value().value();
  note.title = "Plan Café";
  note.tags = {"Renamed", "work"};
  note.properties = json::Object{{"Status", json::Value("In progress")}};
  note.content = "fresh CONTENT plan";
  ASSERT_TRUE(f->write_document(note));
  ASSERT_TRUE(f->insert_document(testing_support::note("added", "Added plan", "2026-06-01T00:00:00Z")));
  ASSERT_TRUE(f->insert_block(testing_support::block("added-0", "added", "plan zzzadded", 0)));
  run_sql(*f, "UPDATE blocks SET document_id = ?1 WHERE rowid = 20", {ids[0]});
  run_sql(*f, "UPDATE documents SET rowid = 100000 WHERE id = ?1", {ids[15]});
  run_sql(*f, "UPDATE documents SET is_favorite = 1 - is_favorite WHERE id = ?1", {ids[16]});
  run_sql(*f,
          "INSERT OR REPLACE INTO blocks (id, document_id, block_type, content, position) "
          "SELECT id, ?1, block_type, 'replaced plan text', position FROM blocks WHERE rowid = 30",
          {ids[1]});
  expect_same_answers("restored, rewritten, added, moved, at a new rowid, replaced", *f);

  {
    auto other = open_database(f.dir.path());
    run_sql(*other, "UPDATE blocks SET content = 'other connection plan zzzother' WHERE rowid = 50");
    ASSERT_TRUE(other->delete_document(ids[31]));
  }
  expect_same_answers("written by another connection", *f);

  // The store's LIKE reads a text up to its first NUL only.
  run_sql(*f, "UPDATE blocks SET content = 'plan' || char(0) || 'hidden zzzword' WHERE rowid = 61");
  expect_same_answers("block with a NUL", *f);
}

TEST_F(TextIndexMatchesPlainSearch, AWordToExcludeCountsOnlyInTheBodyAsTheSearchFormsIt) {
  // Notes whose blocks hold a word to exclude where the plain search's body
  // (the blocks its LIKE picks, or the content when it picks none) does or
  // does not take it in, beside notes whose other texts hold it.
  struct Case {
    std::string id;
    std::string title;
    std::string content;
    std::vector<std::string> tags;
    json::Object properties;
    std::vector<std::string> blocks;
    std::string query;
    bool hit;  // in the plain search's answer
  };
  const std::string keep = "zzzkeep -zzzexcl";
  std::vector<Case> cases = {
      {"in-another-block", "Other block", "", {}, {}, {"zzzkeep one", "zzzexcl two"}, keep, true},
      {"in-the-block", "Same block", "", {}, {}, {"one", "zzzkeep zzzexcl"}, keep, false},
      {"word-in-ascii-capitals", "Capitals", "", {}, {}, {"ZZZKEEP zzzexcl"}, keep, false},
      {"excluded-in-ascii-capitals", "Capitals too", "", {}, {}, {"zzzkeep ZzzExcl"}, keep, false},
      {"in-content-none-picked", "zzzkeep title", "zzzexcl content", {}, {}, {"no word here"}, keep, false},
      {"in-content-one-picked", "Content", "zzzexcl content", {}, {}, {"zzzkeep here"}, keep, true},
      {"after-dotted-capitals",
       "Dotted",
       "\u0130\u0130\u0130\u0130",
       {},
       {},
       {"\u0130\u0130\u0130\u0130\u0130\u0130 zzzkeep", "zzzexcl, and more text after it"},
       keep,
       true},
      {"before-dotted-capitals", "Dotted too", "", {}, {}, {"zzzkeep", "\u0130\u0130\u0130 zzzexcl"}, keep, true},
      {"in-a-tag", "Tagged", "", {"Zzzexcl"}, {}, {"zzzkeep"}, keep, false},
      {"in-a-property", "Property", "", {}, json::Object{{"Kind", json::Value("zzzEXCL")}}, {"zzzkeep"}, keep, false},
      {"across-two-tags", "Tags", "", {"zzzkeep", "zzzexcl"}, {}, {"zzzkeep"}, "zzzkeep -\"zzzkeep zzzexcl\"", false},
      {"across-head-and-body", "zzzhead", "", {}, {}, {"zzzbody"}, "zzzbody -\"zzzhead\n\n\nzzzbody\"", false},
      // A word beyond ASCII in other capitals is no match for LIKE: the
      // block is not picked, and the content is the body.
      {"word-beyond-ascii-capitals",
       "zzzk\u00E9ep title",
       "plain content",
       {},
       {},
       {"ZZZK\u00C9EP zzzexcl"},
       "zzzk\u00E9ep -zzzexcl",
       true},
      {"word-beyond-ascii-lower",
       "zzzk\u00E9ep",
       "plain content",
       {},
       {},
       {"ZZZK\u00E9EP zzzexcl"},
       "zzzk\u00E9ep -zzzexcl",
       false},
      {"kelvin-sign", "zzzkelvin title", "", {}, {}, {"ZZZ\u212AELVIN zzzexcl"}, "zzzkelvin -zzzexcl", true},
      {"excluded-beyond-ascii", "Beyond", "", {}, {}, {"zzzkeep ZZZ\u00C9XCL"}, "zzzkeep -zzz\u00E9xcl", false},
      // The word's first characters, not its first bytes, begin its
      // trigrams; the note holds no word to exclude.
      {"word-begins-beyond-ascii",
       "Accent first",
       "",
       {},
       {},
       {"\u00E9\u00E9zzkeep here", "more text"},
       "\u00E9\u00E9zzkeep -zzzexcl",
       true},
      // The store's LIKE reads a block up to its first NUL only.
      {"after-a-nul", "zzzexcl title", "", {}, {}, {std::string("zzzkeep\0zzzexcl", 15)}, "zzzexcl -zzzkeep", true},
      // A word the index does not look up picks blocks too.
      {"picked-by-a-short-word", "zzzkeep title", "zzzexcl", {}, {}, {"x"}, "zzzkeep x -zzzexcl", true},
      {"two-letters-excluded", "Pairs", "", {}, {}, {"zzzkeep", "qz here"}, "zzzkeep -qz", true},
      {"two-letters-word", "Pairs too", "", {}, {}, {"QZ zzzexcl", "qz"}, "qz -zzzexcl", false},
  };
  // Every note of the vault holds the words to exclude (and, for the query
  // that excludes it, the word to keep) in its content, which is its body
  // when no block holds a word: the index then tests the bodies in its match.
  run_sql(*f, "UPDATE documents SET content = content || ' zzzexcl zzz\u00E9xcl zzzkeep qz'");
  for (const Case& c : cases) {
    db::Document note = testing_support::note(c.id, c.title);
    note.content = c.content;
    note.tags = c.tags;
    note.properties = c.properties;
    ASSERT_TRUE(f->insert_document(note)) << c.id;
    for (std::size_t k = 0; k < c.blocks.size(); ++k) {
      ASSERT_TRUE(f->insert_block(
          testing_support::block(ov::format("{}-{}", c.id, k), c.id, c.blocks[k], static_cast<std::int32_t>(k))))
          << c.id;
    }
    if (std::ranges::find(more_queries, c.query) == more_queries.end()) more_queries.push_back(c.query);
  }
  // A block taken from its note by a REPLACE that moves it to another, once
  // the index holds it where it was.
  ASSERT_TRUE(f->insert_document(testing_support::note("replaced-away", "zzzkeep away")));
  ASSERT_TRUE(f->insert_block(testing_support::block("replaced-away-0", "replaced-away", "zzzkeep zzzexcl", 0)));
  ASSERT_TRUE(f->insert_document(testing_support::note("replaced-into", "Into")));
  ASSERT_TRUE(catch_up(*f));
  run_sql(*f,
          "INSERT OR REPLACE INTO blocks (id, document_id, block_type, content, position) "
          "SELECT id, 'replaced-into', block_type, content, position FROM blocks WHERE id = 'replaced-away-0'");
  cases.push_back({"replaced-away", "", "", {}, {}, {}, keep, true});
  cases.push_back({"replaced-into", "", "", {}, {}, {}, keep, false});
  for (const Case& c : cases) {
    auto plain = f->locked([&](db::Connection& conn) { return search_notes_plain(conn, parse_search_query(c.query)); });
    ASSERT_TRUE(plain) << c.id;
    EXPECT_EQ(std::ranges::any_of(*plain, [&](const SearchHit& h) { return h.id == c.id; }), c.hit)
        << c.id << " for " << c.query;
  }
  expect_same_answers("words to exclude in blocks picked and not picked", *f);
}

TEST_F(TextIndexMatchesPlainSearch, FiltersAloneAnswerAsTheWholeComputation) {
  // A word to exclude that no note holds changes no answer but takes the
  // query the whole way, every note's texts read and scored: the filters'
  // own answer must be that one, hit for hit.
  run_sql(*f, "UPDATE documents SET is_favorite = 1 WHERE rowid % 3 = 0");
  run_sql(*f, "UPDATE documents SET updated_at = '2026-02-02T00:00:00Z' WHERE rowid % 5 = 0");  // ties
  // More ties, among them the 100th favourite, whose equals past it must
  // still be weighed.
  run_sql(*f, "UPDATE documents SET updated_at = '2023-01-01T00:00:00Z' WHERE rowid % 7 = 0 AND rowid % 5 != 0");
  const auto favourites = [&](std::string_view newer_than) {
    return testing_support::count(
        *f, "SELECT count(*) FROM documents WHERE deleted_at IS NULL AND is_favorite = 1 AND updated_at > ?1",
        {newer_than});
  };
  ASSERT_GT(favourites(""), 100);
  ASSERT_LT(favourites("2023-01-01T00:00:00Z"), 100);
  // Tag lists as stored texts may spell them: in capitals, through an
  // escape, with letters beyond ASCII (the Kelvin sign lower-cases to "k"),
  // a tag within a longer one, and texts that hold no list.
  const std::vector<std::string_view> stored_tags = {R"(["WORK","Idea"])", R"(["wor\u006B"])", "[\"wor\u212A\"]",
                                                     "[\"CAF\u00C9\"]",    R"(["homework"])",  "work",
                                                     R"({"work":1})",      R"(["work",1])"};
  for (std::size_t i = 0; i < stored_tags.size(); ++i) {
    run_sql(*f, "UPDATE documents SET tags = ?1 WHERE rowid = ?2", {stored_tags[i], static_cast<std::int64_t>(40 + i)});
  }
  const std::string tag = vault.tags[0];
  const std::string other_tag = vault.tags[1];
  const std::vector<std::string> lines = {
      "tag:" + tag,
      "tag:" + tag + " is:fav",
      "is:fav",
      "is:daily",
      "is:unfiled",
      "in:" + vault.folder_names[0],
      "prop:status",
      "prop:status=prog tag:" + other_tag,
      "-tag:" + tag + " is:fav",
      "is:fav is:unfiled -tag:" + other_tag,
      "tag:work",
      "tag:WORK tag:idea",
      "tag:caf\u00E9",
      "-tag:work",
  };
  for (const std::string& line : lines) {
    const SearchQuery query = parse_search_query(line);
    ASSERT_TRUE(query.words.empty() && !query.empty()) << line;
    auto alone = f->locked([&](db::Connection& conn) { return search_notes_plain(conn, query); });
    auto whole = f->locked(
        [&](db::Connection& conn) { return search_notes_plain(conn, parse_search_query(line + " -zzzheldbynonote")); });
    ASSERT_TRUE(alone && whole) << line;
    EXPECT_FALSE(alone->empty()) << line;
    EXPECT_EQ(*alone, *whole) << line;
    auto answered = search_notes(*f, line);
    ASSERT_TRUE(answered) << line;
    EXPECT_EQ(*answered, *whole) << line;
  }
}

TEST_F(TextIndexMatchesPlainSearch, WordsOfRepeatedAndOfManyKindsOfTrigrams) {
  // A run of one character, its trigrams all one; words of more kinds of
  // trigrams than the index looks up for a word, found and not; words to
  // exclude of both sorts.
  ASSERT_TRUE(f->insert_document(testing_support::note("run", "A run")));
  ASSERT_TRUE(f->insert_block(testing_support::block("run-0", "run", std::string(20000, '='), 0)));
  ASSERT_TRUE(f->insert_document(testing_support::note("runs", "Runs")));
  ASSERT_TRUE(f->insert_block(testing_support::block("runs-0", "runs", "=== ==x " + std::string(40, '=') + "x", 0)));
  ASSERT_TRUE(f->insert_block(testing_support::block("runs-1", "runs", "abababababab abcabcabcabd", 1)));
  const std::string sentence = "the quick brown fox jumps over the lazy dog while zebras graze quietly";
  ASSERT_TRUE(f->insert_document(testing_support::note("sentence", "Sentence")));
  ASSERT_TRUE(f->insert_block(testing_support::block("sentence-0", "sentence", sentence + " twice " + sentence, 0)));
  const std::string almost = "\"" + sentence.substr(0, 60) + "Q\"";  // lower-cased to q: in no note
  more_queries = {std::string(10, '='),
                  std::string(100, '='),
                  std::string(1000, '='),
                  std::string(40, '=') + "x",
                  std::string(41, '=') + "x",
                  "==x =x",
                  "abababab",
                  "abcabcabd",
                  "bcabcabcabd",
                  "\"" + sentence + "\"",
                  almost,
                  "\"" + sentence + "\" -twice",
                  "\"" + sentence + "\" -\"" + sentence + " twice\"",
                  "\"" + sentence.substr(4, 40) + "\" -" + std::string(30, '='),
                  "quick -" + std::string(12, '=')};
  expect_same_answers("words of repeated and of many kinds of trigrams", *f);
}

// SQLite's memory at its highest since the last call, above where it stood
// then.
class SqliteMemoryPeak {
 public:
  SqliteMemoryPeak() { reset(); }
  void reset() {
    sqlite3_int64 high = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &at_reset_, &high, 1);
  }
  std::int64_t growth() const {
    sqlite3_int64 now = 0, high = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &high, 0);
    return high - at_reset_;
  }

 private:
  sqlite3_int64 at_reset_ = 0;
};

TEST(TextIndexRuns, ASearchForARunOfOneCharacterAnswersWithinTheSameMemoryWhateverItsLength) {
  // A note of 1 MiB of "=": each search for a run of it finds the note with
  // its five occurrences that score, as the plain search does, and the
  // store's memory at its peak stays where the shortest run's stood.
  FreshDatabase f;
  ASSERT_TRUE(f->insert_document(testing_support::note("run", "A run")));
  ASSERT_TRUE(f->insert_block(testing_support::block("run-0", "run", std::string(1 << 20, '='), 0)));
  ASSERT_TRUE(f->insert_document(testing_support::note("other", "Other")));
  ASSERT_TRUE(f->insert_block(testing_support::block("other-0", "other", "== = ==x", 0)));
  ASSERT_TRUE(prepare_text_index(*f));
  std::optional<std::int64_t> shortest_peak;
  for (const std::size_t length : {10, 100, 200, 1000}) {
    const std::string line(length, '=');
    auto plain = f->locked([&](db::Connection& conn) { return search_notes_plain(conn, parse_search_query(line)); });
    ASSERT_TRUE(plain) << length;
    SqliteMemoryPeak peak;
    auto answered = search_notes(*f, line);
    const std::int64_t grew = peak.growth();
    ASSERT_TRUE(answered) << length << ": " << answered.error().text();
    ASSERT_EQ(answered->size(), 1u) << length;
    EXPECT_EQ((*answered)[0].id, "run") << length;
    EXPECT_EQ((*answered)[0].score, 10) << length;
    EXPECT_EQ(*answered, *plain) << length;
    if (!shortest_peak) shortest_peak = grew;
    EXPECT_LE(grew, 2 * *shortest_peak + (256 << 10)) << "a run of " << length << " beside one of 10";
  }
}

TEST(TextIndexCounts, CountEachPhrasePerColumnUpToTheMostAsked) {
  FreshDatabase f;
  db::Document note = testing_support::note("counted", "Plan plan, a plan");
  note.tags = {"planning"};
  ASSERT_TRUE(f->insert_document(note));
  ASSERT_TRUE(f->insert_block(testing_support::block("counted-0", "counted", "plan plan plan pla plan", 0)));
  ASSERT_TRUE(f->insert_block(testing_support::block("counted-1", "counted", "plan plan plan plan", 1)));
  ASSERT_TRUE(prepare_text_index(*f));
  struct Case {
    std::string_view phrases;
    std::int64_t most;
    std::string counts;  // head, body for each phrase
  };
  for (const Case& c : std::vector<Case>{{"\"plan\"", 100, "4,8"},
                                         {"\"plan\"", 5, "4,5"},
                                         {"\"plan\"", 2, "2,2"},
                                         {"\"plan\" AND \"pla\"", 3, "3,3,3,3"},
                                         {"\"planning\"", 5, "1,0"}}) {
    EXPECT_EQ(testing_support::texts(
                  *f, "SELECT search_text_counts(search_text, ?2) FROM search_text WHERE search_text MATCH ?1",
                  {c.phrases, c.most}),
              std::vector<std::string>{c.counts})
        << c.phrases << " up to " << c.most;
  }
}

TEST(TextIndexCounts, CountEachWordOfALayoutFromTheLeftWithoutOverlaps) {
  FreshDatabase f;
  ASSERT_TRUE(f->insert_document(testing_support::note("runs", "aaaa")));
  ASSERT_TRUE(f->insert_block(testing_support::block("runs-0", "runs", "aaaaaaaaa abab ababab", 0)));
  ASSERT_TRUE(prepare_text_index(*f));
  struct Case {
    std::string_view phrases;
    std::string_view layout;
    std::string counts;  // head, body for each word
  };
  for (const Case& c : std::vector<Case>{
           {"\"aaa\"", "S 3 0", "1,3"},
           {"\"aaa\"", "S 4 0 0", "1,2"},
           {"\"aaa\"", "S 9 0 0 0 0 0 0 0", "0,1"},
           {"\"aaa\"", "S 10 0 0 0 0 0 0 0 0", "0,0"},
           {"\"aba\" AND \"bab\"", "S 4 0 1", "0,2"},
           {"\"aba\" AND \"bab\"", "S 6 0 1 0 1", "0,1"},
           {"\"aba\" AND \"bab\"", "S 5 0 1 0;S 3 1", "0,1,0,2"},
       }) {
    EXPECT_EQ(testing_support::texts(
                  *f, "SELECT search_text_counts(search_text, 100, ?2) FROM search_text WHERE search_text MATCH ?1",
                  {c.phrases, c.layout}),
              std::vector<std::string>{c.counts})
        << c.phrases << " as " << c.layout;
  }
}

TEST_F(TextIndexMatchesPlainSearch, ANoteThatCannotBeReadLeavesTheSearchToThePlainWay) {
  ASSERT_TRUE(catch_up(*f));
  run_sql(*f, "UPDATE blocks SET content = CAST(x'706c616effff' AS TEXT) WHERE rowid = 60");
  EXPECT_FALSE(prepare_text_index(*f));
  auto plain = f->locked([&](db::Connection& conn) { return search_notes_plain(conn, parse_search_query("plan")); });
  auto answered = search_notes(*f, "plan");
  ASSERT_FALSE(plain);
  ASSERT_FALSE(answered);
  EXPECT_EQ(answered.error().text(), plain.error().text());
  run_sql(*f, "UPDATE blocks SET content = 'readable again' WHERE rowid = 60");
  expect_same_answers("readable again", *f);
}

TEST_F(TextIndexMatchesPlainSearch, AFileFromBeforeTheIndexIsIndexedInTheBackground) {
  // More notes than are indexed within a call, in a file without the index
  // (its triggers, which name the list, are dropped with it).
  ASSERT_TRUE(catch_up(*f));
  run_sql(*f,
          "DROP TABLE search_text; DROP TABLE search_text_notes; DROP TABLE search_text_pending; "
          "DROP TRIGGER search_text_note_insert; DROP TRIGGER search_text_note_update; "
          "DROP TRIGGER search_text_note_delete; DROP TRIGGER search_text_block_insert; "
          "DROP TRIGGER search_text_block_update; DROP TRIGGER search_text_block_delete; "
          "DROP TRIGGER search_text_block_replace_insert; DROP TRIGGER search_text_block_replace_update");
  f.db.reset();
  auto reopened = open_database(f.dir.path());
  EXPECT_FALSE(prepare_text_index(*reopened)) << "not indexed yet";
  // Meanwhile the plain search answers.
  auto meanwhile = search_notes(*reopened, vault.words[0]);
  ASSERT_TRUE(meanwhile);
  EXPECT_FALSE(meanwhile->empty());
  wait_for_text_index(*reopened);
  expect_same_answers("indexed in the background", *reopened);
}

TEST(TextIndexBehind, WhileManyWrittenNotesWaitTheSearchReadsThemAndStaysOnTheIndex) {
  FreshDatabase f;
  const auto vault =
      testing_support::write_sample_vault(*f, {.notes = 3000, .block_text_bytes = 300, .seed = 5}).value();
  if (!prepare_text_index(*f)) {
    wait_for_text_index(*f);
    ASSERT_TRUE(prepare_text_index(*f));
  }
  // One change that writes many notes, as a title change's link rewrite
  // does: more than a search indexes itself, so the background takes them.
  run_sql(*f,
          "UPDATE blocks SET content = content || ' zzzrewritten' WHERE position = 0 AND document_id IN "
          "(SELECT id FROM documents ORDER BY rowid LIMIT 600)");
  const std::int64_t live = f->locked([](db::Connection& conn) {
                               return conn.query_one("SELECT count(*) FROM documents WHERE deleted_at IS NULL", {},
                                                     [](const db::Row& row) { return row.int64(0); });
                             }).value();
  for (const std::string& line :
       {std::string("zzzrewritten"), "zzzrewritten " + vault.words[0], vault.words[3] + " -zzzrewritten"}) {
    // The rows the search's statements answer: the plain way reads every
    // live note's record.
    std::int64_t rows = 0;
    f->locked([&](db::Connection& conn) {
      return sqlite3_trace_v2(
          conn.handle(), SQLITE_TRACE_ROW,
          [](unsigned, void* counted, void*, void*) {
            ++*static_cast<std::int64_t*>(counted);
            return 0;
          },
          &rows);
    });
    auto answered = search_notes(*f, line);
    f->locked([](db::Connection& conn) { return sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr); });
    auto plain = f->locked([&](db::Connection& conn) { return search_notes_plain(conn, parse_search_query(line)); });
    ASSERT_TRUE(answered && plain) << line;
    EXPECT_EQ(*answered, *plain) << line;
    if (line == "zzzrewritten") {
      EXPECT_EQ(answered->size(), 100u);
      EXPECT_LT(rows, live) << "rows read for " << line;
    }
  }
}

TEST_F(TextIndexMatchesPlainSearch, AnIndexOfTextsInAnOlderFormIsMadeAgain) {
  ASSERT_TRUE(f->insert_document(testing_support::note("pair-end", "Pair at the end")));
  ASSERT_TRUE(f->insert_block(testing_support::block("pair-end-0", "pair-end", "this block ends in XQ", 0)));
  more_queries = {vault.words[20] + " -" + vault.words[0]};
  struct Case {
    std::string_view form;
    std::string_view sql;  // makes the index of the present form look as one of that form
  };
  for (const Case& c : {
           // Before its columns ended in a line feed: the texts without it,
           // and no record of their form.
           Case{"texts without a last line feed",
                "UPDATE search_text SET head = substr(head, 1, length(head) - 1), "
                "body = substr(body, 1, length(body) - 1); DROP TABLE search_text_form"},
           // Before the body parts were kept beside the notes.
           Case{"no body parts",
                "ALTER TABLE search_text_notes DROP COLUMN body_parts; UPDATE search_text_form "
                "SET form = 2"},
       }) {
    ASSERT_TRUE(catch_up(*f)) << c.form;
    run_sql(*f, c.sql);
    f.db.reset();
    f.db = open_database(f.dir.path());
    EXPECT_FALSE(prepare_text_index(*f)) << c.form << ": every note is indexed again";
    wait_for_text_index(*f);
    expect_same_answers(ov::format("indexed again in the present form after {}", c.form), *f);
    EXPECT_EQ(testing_support::count(*f, "SELECT count(*) FROM search_text_notes WHERE body_parts IS NOT NULL"),
              testing_support::count(*f, "SELECT count(*) FROM documents"))
        << c.form;
  }
}

TEST_F(TextIndexMatchesPlainSearch, AnEmptiedTrashOfManyNotesLeavesTheIndexAnswering) {
  ASSERT_TRUE(catch_up(*f));
  // More notes than are indexed within a call: their rows are taken out of
  // the index in the background, and searches go through it meanwhile.
  constexpr std::size_t kTrashed = 280;
  for (std::size_t i = 0; i < kTrashed; ++i) ASSERT_TRUE(f->trash_document(vault.note_ids[i]));
  ASSERT_TRUE(f->empty_trash());
  EXPECT_TRUE(prepare_text_index(*f)) << "the index answers right after the trash is emptied";
  expect_same_answers("right after the trash was emptied", *f);
  wait_for_text_index(*f);
  expect_same_answers("once the deleted notes are out of the index", *f);
  EXPECT_EQ(testing_support::count(*f, "SELECT count(*) FROM search_text_pending"), 0);
  // Every note left is indexed once, and no deleted note.
  EXPECT_EQ(testing_support::count(*f, "SELECT count(*) FROM search_text_notes"),
            testing_support::count(*f, "SELECT count(*) FROM documents"));
  EXPECT_LT(testing_support::count(*f, "SELECT count(*) FROM documents"),
            static_cast<std::int64_t>(vault.note_ids.size() - kTrashed) + 1);
}

TEST_F(TextIndexMatchesPlainSearch, WhileItsSegmentsAreMergedInSmallSteps) {
  ASSERT_TRUE(catch_up(*f));
  // One segment to start from, however the background happened to build the
  // index (its transactions are bounded in time, so their count varies).
  run_sql(*f, "INSERT INTO search_text (search_text) VALUES ('optimize')");
  // Every note indexed again a few at a time with the table's own merging
  // off: many small segments, and a deletion of each note's old entries.
  list_every_note();
  ASSERT_TRUE(f->locked([](db::Connection& conn) -> db::StorageResult<void> {
    OV_CHECK(hold_index_merging(conn));
    for (;;) {
      OV_TRY(const std::size_t indexed, index_pending_notes(conn, 3));
      if (indexed == 0) return {};
    }
  }));
  expect_same_answers("unmerged segments", *f);
  // Steps of one page leave merges part done between them.
  int steps = 0;
  for (bool merged = true; merged; ++steps) {
    const auto step = f->locked([](db::Connection& conn) { return merge_index_step(conn, 1); });
    ASSERT_TRUE(step) << step.error().text();
    merged = *step;
    if (steps % 4 == 3) expect_same_answers(ov::format("after {} merge steps", steps + 1), *f);
  }
  EXPECT_GT(steps, 8) << "the merging took more than a few steps";
  expect_same_answers("merged", *f);
}

TEST_F(TextIndexMatchesPlainSearch, AStoppedBackgroundIndexingResumesOrPutsTheMergingBack) {
  ASSERT_TRUE(catch_up(*f));
  // What a stop leaves: the table's own merging off, with a long list left
  // (stopped midway) or none (stopped at its end).
  struct Case {
    std::string_view stopped;
    bool long_list_left;
  };
  for (const Case& c : {Case{"midway", true}, Case{"at its end", false}}) {
    if (c.long_list_left) list_every_note();
    ASSERT_TRUE(f->locked([](db::Connection& conn) { return hold_index_merging(conn); }));
    f.db.reset();
    f.db = open_database(f.dir.path());
    expect_same_answers(ov::format("reopened, stopped {}", c.stopped), *f);
    EXPECT_FALSE(merging_held(*f)) << "stopped " << c.stopped;
  }
  // A handle closed while its background indexing runs stops it there.
  list_every_note();
  f.db.reset();
  f.db = open_database(f.dir.path());
  EXPECT_FALSE(prepare_text_index(*f)) << "indexed in the background";
  f.db.reset();
  f.db = open_database(f.dir.path());
  expect_same_answers("reopened after a close during the indexing", *f);
  EXPECT_FALSE(merging_held(*f));
}

}  // namespace
}  // namespace search

// The note search through both of its paths: the index (what search_notes
// on the database uses) and the plain computation. Every case here must hold
// for both.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "database/database.h"
#include "search/note_search.h"
#include "search/search_query.h"
#include "testing/search_test_printers.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace search {
namespace {

using testing_support::FreshDatabase;
using testing_support::run_sql;

// The test parameter. Index goes through `search_notes` on a ready text index, Plain calls
// `search_notes_plain` directly, and both must meet the same expectations.
enum class Path { Index, Plain };

// A note as a test describes it. The tests fill it with designated initialisers, which must follow
// the order of the fields, so a field moved here breaks their calls. Notes that leave `updated_at`
// alone share one time, so their ties are not settled by it.
struct NoteInput {
  std::string id;
  std::string title;
  std::vector<std::string> blocks;
  std::string content;
  std::vector<std::string> tags;
  std::string updated_at = "2026-01-01T00:00:00Z";
  std::optional<std::string> folder_id;
  bool favourite = false;
  bool daily = false;
  json::Value properties = json::Object{};
};

class NoteSearch : public ::testing::TestWithParam<Path> {
 protected:
  // Stores the note, then its blocks at positions 0, 1, 2 and so on, with ids made from the note's
  // ("a-b0", "a-b1"), so distinct note ids are needed. A failed ASSERT here leaves only this
  // helper: the test itself runs on, marked as failed.
  void add(const NoteInput& input) {
    db::Document d = testing_support::note(input.id, input.title, input.updated_at);
    d.created_at = "2025-01-01T00:00:00Z";
    d.content = input.content;
    d.tags = input.tags;
    d.folder_id = input.folder_id;
    d.is_favorite = input.favourite;
    d.is_daily = input.daily;
    d.properties = input.properties;
    ASSERT_TRUE(f->insert_document(d));
    for (std::size_t i = 0; i < input.blocks.size(); ++i) {
      ASSERT_TRUE(f->insert_block(testing_support::block(input.id + "-b" + std::to_string(i), input.id, input.blocks[i],
                                                         static_cast<std::int32_t>(i))));
    }
  }
  // A folder without a parent stands at the root. A parent must be passed as a `std::string_view`
  // or another type that `db::Param` takes, as the folder test does.
  void add_folder(std::string_view id, std::string_view name, const db::Param& parent = nullptr) {
    run_sql(*f, "INSERT INTO folders (id, name, parent_id, created_at) VALUES (?1, ?2, ?3, 't')", {id, name, parent});
  }
  // Runs the line along the path under test. The order of the Index calls matters: while the
  // background indexing runs, `search_notes` falls back to the plain way, and without the wait the
  // Index cases could pass without touching the index.
  db::StorageResult<std::vector<SearchHit>> search(std::string_view line) {
    if (GetParam() == Path::Index) {
      // The index is read in the background: once it is read, the search uses it.
      prepare_text_index(*f);
      wait_for_text_index(*f);
      return search_notes(*f, line);
    }
    // `search_notes_plain` must not be given an empty query, so the check that `search_notes`
    // makes for itself is made here.
    const SearchQuery query = parse_search_query(line);
    if (query.empty()) return std::vector<SearchHit>{};
    return f->locked([&](db::Connection& conn) { return search_notes_plain(conn, query); });
  }
  // A failed search is recorded as a test failure and then read as no hits, so callers need no
  // check of their own. Tests that expect an error call `search` instead.
  std::vector<SearchHit> hits(std::string_view line) {
    auto found = search(line);
    EXPECT_TRUE(found) << found.error().text();
    return found.value_or(std::vector<SearchHit>{});
  }
  // Keeps the order of the hits, for tests of the ranking.
  std::vector<std::string> ids(std::string_view line) {
    std::vector<std::string> out;
    for (const SearchHit& h : hits(line)) out.push_back(h.id);
    return out;
  }
  // For tests where the order is not the point. A note listed twice would not show here, as the
  // set holds it once.
  std::set<std::string> id_set(std::string_view line) {
    const auto list = ids(line);
    return {list.begin(), list.end()};
  }
  // Runs the whole search again on each call. A missing note fails the test and gives -1, which
  // none of the expected scores equals.
  double score_of(std::string_view line, std::string_view id) {
    for (const SearchHit& h : hits(line)) {
      if (h.id == id) return h.score;
    }
    ADD_FAILURE() << id << " not found for " << line;
    return -1;
  }

  // Made anew with the fixture for each test and each path, so notes never carry over from one
  // case to the next.
  FreshDatabase f;
};

// Names the runs by path, so a failure reads as ".../Index" or ".../Plain" instead of a number.
INSTANTIATE_TEST_SUITE_P(BothPaths, NoteSearch, ::testing::Values(Path::Index, Path::Plain),
                         [](const auto& info) { return info.param == Path::Index ? "Index" : "Plain"; });

TEST_P(NoteSearch, EmptyQueriesAnswerNothingWithoutReading) {
  add({.id = "a", .title = "Plan"});
  // With the notes table gone, any read would fail.
  run_sql(*f, "ALTER TABLE documents RENAME TO gone");
  // Blank text, empty quotes, an `is:` value that selects nothing and filters without a value all
  // count as an empty query.
  for (const char* line : {"", "   ", "\"\"", "is:archived", "tag: in:/ prop:="}) {
    auto found = search(line);
    ASSERT_TRUE(found) << line;
    EXPECT_TRUE(found->empty());
  }
  // The counter-check: a real word has to read the notes, so this error shows that the lines above
  // passed because they read nothing.
  auto failed = search("plan");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "no such table: documents");
}

// Without words there is nothing to score, so both favourites have 0 and the newer `updated_at`
// goes first.
TEST_P(NoteSearch, FiltersAloneListEveryPassingNoteNewestFirst) {
  add({.id = "old", .title = "Old", .content = "old content", .updated_at = "2026-01-01T00:00:00Z", .favourite = true});
  add({.id = "new", .title = "New", .content = "  ", .updated_at = "2026-03-01T00:00:00Z", .favourite = true});
  add({.id = "plain", .title = "Plain", .content = "x"});
  const auto found = hits("is:fav");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].id, "new");
  EXPECT_EQ(found[0].score, 0);
  EXPECT_EQ(found[0].snippet, "New");  // blank content: the title
  EXPECT_EQ(found[1].id, "old");
  EXPECT_EQ(found[1].snippet, "old content");
}

// An exact title, whatever its case, ranks above one that starts with the word (40), and that
// above one that only contains it (25). "PLAN" and "Plan" score the same, so the February note
// comes before the January one.
TEST_P(NoteSearch, TitleScoresAndTies) {
  add({.id = "exact", .title = "Plan", .updated_at = "2026-01-01T00:00:00Z"});
  add({.id = "starts", .title = "Planning"});
  add({.id = "contains", .title = "My plan"});
  add({.id = "exact-newer", .title = "PLAN", .updated_at = "2026-02-01T00:00:00Z"});
  add({.id = "none", .title = "Other", .blocks = {"nothing"}});
  EXPECT_EQ(ids("plan"), (std::vector<std::string>{"exact-newer", "exact", "starts", "contains"}));
  EXPECT_EQ(score_of("plan", "starts"), 40);
  EXPECT_EQ(score_of("plan", "contains"), 25);
}

// Five notes equal in score and time, added out of id order. The expected order is read from the
// store, so a ranking sort that shuffles equal hits would fail here.
TEST_P(NoteSearch, EqualScoreAndTimeKeepTheNotesOrder) {
  for (const char* id : {"n3", "n1", "n2", "n5", "n4"}) add({.id = id, .title = "Same plan"});
  // Whatever order the store gives the notes query in, the hits keep it.
  const auto notes_order = f->locked([](db::Connection& c) {
    return c.query("SELECT id FROM documents WHERE deleted_at IS NULL", {},
                   [](const db::Row& row) { return row.text(0); });
  });
  ASSERT_TRUE(notes_order);
  EXPECT_EQ(ids("plan"), *notes_order);
}

// All 150 titles match, so only the limit `MAX_SEARCH_HITS` can bring the count down to 100.
TEST_P(NoteSearch, AtMostAHundredHits) {
  for (int i = 0; i < 150; ++i) add({.id = "n" + std::to_string(i), .title = "Plan " + std::to_string(i)});
  EXPECT_EQ(hits("plan").size(), 100u);
}

// The matching blocks hold the word 1 + 2 = 3 times at 2 points each, which gives 6. Had the
// content's five been counted as well, the score would be higher. The title "A" adds nothing.
TEST_P(NoteSearch, BodyIsTheMatchingBlocksInRowOrder) {
  add({.id = "a",
       .title = "A",
       .blocks = {"budget one", "unrelated text", "budget two budget"},
       .content = "budget budget budget budget budget"});
  const auto found = hits("budget");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].score, 6);  // three in the matching blocks; `content` is not read
  EXPECT_EQ(found[0].snippet, "budget one budget two budget");
  // Without a matching block the body is the note's own content.
  add({.id = "b", .title = "B", .blocks = {"nothing here"}, .content = "the plan is here"});
  EXPECT_EQ(hits("plan").at(0).snippet, "the plan is here");
  EXPECT_EQ(score_of("plan", "b"), 2);
}

// `%` and `_` are wildcards to LIKE. Taken as such, "100%" would also fit "about 1000 things" and
// "snake_case" would fit "snakeXcase", so each pair has one note that must stay out.
TEST_P(NoteSearch, WordsAreSearchedLiterally) {
  add({.id = "percent", .title = "P", .blocks = {"a 100% sure"}});
  add({.id = "hundred", .title = "H", .blocks = {"about 1000 things"}});
  add({.id = "snake", .title = "S", .blocks = {"use snake_case names"}});
  add({.id = "snakes", .title = "T", .blocks = {"use snakeXcase names"}});
  add({.id = "slash", .title = "U", .blocks = {"a\\b path"}});
  EXPECT_EQ(ids("100%"), std::vector<std::string>{"percent"});
  EXPECT_EQ(ids("snake_case"), std::vector<std::string>{"snake"});
  EXPECT_EQ(ids("a\\b"), std::vector<std::string>{"slash"});
}

// SQLite's LIKE folds only A to Z, so the lower-cased "école" does not select a block "ÉCOLE",
// while "plan" does select "PLAN". The index must give the same answer, though it could fold more.
// The note "content" is found because its own content is lower-cased beyond ASCII.
TEST_P(NoteSearch, BlocksArePreselectedWithAsciiCaseFoldingOnly) {
  add({.id = "blocks", .title = "X", .blocks = {"ÉCOLE"}});
  add({.id = "ascii", .title = "Y", .blocks = {"Some PLAN"}});
  add({.id = "content", .title = "Z", .blocks = {"ÉCOLE"}, .content = "une École"});
  EXPECT_EQ(ids("plan"), std::vector<std::string>{"ascii"});
  // The block is not found by the store; the note is, through its content.
  EXPECT_EQ(ids("école"), std::vector<std::string>{"content"});
  EXPECT_EQ(hits("école").at(0).snippet, "une École");
}

// The block does not match, so the body is the content, which holds only white space.
TEST_P(NoteSearch, SnippetFromTheTitleWhenTheBodyIsBlank) {
  add({.id = "a", .title = "Plan title", .blocks = {"other"}, .content = " \n "});
  EXPECT_EQ(hits("plan").at(0).snippet, "Plan title");
}

// Trashing and restoring happen after the first notes are stored, so the index has to follow both
// changes.
TEST_P(NoteSearch, TrashedNotesAreNeverSearched) {
  add({.id = "live", .title = "Plan"});
  add({.id = "gone", .title = "Plan", .blocks = {"plan"}});
  ASSERT_TRUE(f->trash_document("gone"));
  EXPECT_EQ(ids("plan"), std::vector<std::string>{"live"});
  ASSERT_TRUE(f->restore_document("gone"));
  EXPECT_EQ(id_set("plan"), (std::set<std::string>{"live", "gone"}));
}

// The title comes back with its blanks and the tags in their own case, though the filter matched
// "IDEA" by "idea". The score is 25, not 40: the leading blank makes the title one that only
// contains the word.
TEST_P(NoteSearch, HitCarriesTheNoteAsStored) {
  add({.id = "a",
       .title = " Plan ",
       .tags = {"Work", "IDEA"},
       .updated_at = "2026-05-05T05:05:05Z",
       .favourite = true});
  const auto found = hits("tag:idea plan");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].title, " Plan ");
  EXPECT_EQ(found[0].tags, (std::vector<std::string>{"Work", "IDEA"}));
  EXPECT_EQ(found[0].updated_at, "2026-05-05T05:05:05Z");
  EXPECT_EQ(found[0].folder_id, std::nullopt);
  EXPECT_TRUE(found[0].is_favorite);
  EXPECT_EQ(found[0].score, 25);
}

// `in:` compares whole folder names along the path, and the name may stand below the root: "work"
// finds Clients/Work and the Notes folder under it, but not Homework. Case and a closing slash do
// not matter. A slash in the query always parts two folders, so "a/b" finds nothing where "a-b"
// does.
TEST_P(NoteSearch, FolderFilterUsesTheFileSafeLowerCasedPath) {
  add_folder("root", "Clients");
  add_folder("work", "Work", std::string_view("root"));
  add_folder("notes", "Notes", std::string_view("work"));
  add_folder("home", "Homework");
  add_folder("odd", "a/b");  // made file-safe: "a-b"
  add({.id = "in-work", .title = "Plan", .folder_id = "work"});
  add({.id = "deeper", .title = "Plan", .folder_id = "notes"});
  add({.id = "homework", .title = "Plan", .folder_id = "home"});
  add({.id = "odd", .title = "Plan", .folder_id = "odd"});
  add({.id = "unfiled", .title = "Plan"});
  EXPECT_EQ(id_set("in:work plan"), (std::set<std::string>{"in-work", "deeper"}));
  EXPECT_EQ(id_set("in:CLIENTS/work/"), (std::set<std::string>{"in-work", "deeper"}));
  EXPECT_EQ(id_set("in:a-b"), std::set<std::string>{"odd"});
  EXPECT_TRUE(ids("in:a/b").empty());
  EXPECT_EQ(id_set("is:unfiled"), std::set<std::string>{"unfiled"});
  // Filters are joined by "and", so these two can never both hold.
  EXPECT_TRUE(ids("is:unfiled in:work").empty());
}

TEST_P(NoteSearch, DailyTagsPropertiesAndExclusions) {
  add({.id = "daily", .title = "Day", .tags = {"journal"}, .daily = true});
  json::Object status;
  status["Status"] = json::Value("In progress");
  add({.id = "status", .title = "Task", .blocks = {"write the secret plan"}, .properties = status});
  add({.id = "other", .title = "Task two", .blocks = {"write the plan"}});
  EXPECT_EQ(ids("is:daily"), std::vector<std::string>{"daily"});
  EXPECT_EQ(ids("tag:JOURNAL"), std::vector<std::string>{"daily"});
  // The key is compared without case, and a part of the value is enough: "prog" lies in "In
  // progress".
  EXPECT_EQ(ids("prop:status=prog"), std::vector<std::string>{"status"});
  EXPECT_EQ(ids("plan -secret"), std::vector<std::string>{"other"});
  EXPECT_EQ(id_set("plan -tag:journal"), (std::set<std::string>{"status", "other"}));
}

// The cast stores the bytes as text without checking them, so reading the block fails at byte 4.
// The search then fails as a whole instead of leaving the note out. `is:unfiled` has no words and
// so reads no block text.
TEST_P(NoteSearch, UnreadableRowsFailTheSearch) {
  add({.id = "a", .title = "Plan", .blocks = {"plan"}});
  run_sql(*f, "UPDATE blocks SET content = CAST(x'706c616effff' AS TEXT)");
  auto failed = search("plan");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(),
            "Conversion error from type Text at index: 1, invalid utf-8 sequence of 1 bytes from index 4");
  // A query that does not select the broken block is not troubled by it.
  EXPECT_EQ(ids("is:unfiled"), std::vector<std::string>{"a"});
}

// Each case would come out differently if a long query were shortened. Cut to 1000 letters, the
// 1001 q's would also find "thousand", or, as an excluded word, remove it. The tag filter stands
// once after and once before the hundred words, so neither end may be dropped.
TEST_P(NoteSearch, TheBoundOnWordsNeverCutsAWordNorDropsAFilter) {
  const std::string thousand(1000, 'q'), more(1001, 'q'), long_word(60000, 'x');
  // A hundred words none of which holds another.
  std::string hundred;
  for (int i = 100; i < 200; ++i) hundred += " w" + std::to_string(i);
  add({.id = "thousand", .title = "Thousand", .blocks = {thousand}});
  add({.id = "more", .title = "More", .blocks = {more + " tail"}});
  add({.id = "tagged", .title = "Tagged", .blocks = {hundred}, .tags = {"x"}});
  add({.id = "untagged", .title = "Untagged", .blocks = {hundred}});
  add({.id = "long", .title = "Long", .blocks = {"a" + long_word}});
  struct Case {
    std::string line;
    std::vector<std::string> found;
    double first_score;
  };
  // A word found once scores 2, so a hundred words give 200. The 1000 q's hold "qqq" far more than
  // five times but score 10, as the points for one word in the body are capped. The last line has
  // one x more than the note and finds nothing.
  for (const Case& c : std::vector<Case>{
           {more, {"more"}, 2},
           {"qqq -" + more, {"thousand"}, 10},
           {hundred + " tag:x", {"tagged"}, 200},
           {"tag:x" + hundred, {"tagged"}, 200},
           {long_word, {"long"}, 2},
           {long_word + "x", {}, 0},
       }) {
    const auto found = hits(c.line);
    std::vector<std::string> found_ids;
    for (const SearchHit& h : found) found_ids.push_back(h.id);
    EXPECT_EQ(found_ids, c.found) << c.line.substr(0, 40) << " (" << c.line.size() << " bytes)";
    if (!found.empty()) {
      EXPECT_EQ(found[0].score, c.first_score) << c.line.substr(0, 40);
    }
  }
}

TEST_P(NoteSearch, TextEndsAtNulForThePreselection) {
  // The length is given because a string built from the literal alone would end at the NUL: 6
  // letters, the NUL and 5 letters make 12.
  add({.id = "a", .title = "A", .blocks = {std::string("before\0after", 12)}});
  EXPECT_EQ(ids("before"), std::vector<std::string>{"a"});
  // The store's LIKE reads a text up to its first NUL only.
  EXPECT_TRUE(ids("after").empty());
}

}  // namespace
}  // namespace search

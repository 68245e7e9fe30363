// The index answers exactly what the plain search answers: the two are
// compared on generated vaults, and again after every kind of write the
// index must follow.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "search/search_index.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>

#include "base/format.h"
#include "database/database.h"
#include "search/note_search.h"
#include "testing/search_test_printers.h"
#include "search/vault_reading.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sample_vault.h"
#include "testing/sql.h"

namespace search {
namespace {

using testing_support::FreshDatabase;
using testing_support::open_database;
using testing_support::run_sql;
using testing_support::SampleVault;
using testing_support::write_sample_vault;

class IndexMatchesPlainSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    vault = write_sample_vault(*f, {.notes = 200, .block_text_bytes = 1200, .seed = 11}).value();
  }

  // Queries of every kind over the vault's words, tags and folders.
  std::vector<std::string> queries() const {
    const auto& w = vault.words;
    std::vector<std::string> q = {
        w[0],          w[5],           w[21],         w[24],         w[25],        w[30],
        w[31],         w[200],         w[1500],       w[2999],       "CAFÉ",       "café",
        "école",       "straße",       "i̇zmir",       "σοφια",       "100%",       "snake_case",
        "plan",        "[[",           "doc:",        "@[",          "the and",    w[3] + " " + w[300],
        w[40] + " " + w[41] + " " + w[42],            "\"" + w[0] + " " + w[1] + "\"",
        w[2] + " -" + w[7],            "tag:work",    "tag:\"big plan\" " + w[9],
        "-tag:work " + w[12],          "is:fav",      "is:daily " + w[1], "is:unfiled " + w[60],
        "in:work",     "in:projects " + w[4],        "in:clients/work", "prop:status",
        "prop:status=prog " + w[0],    "prop:done=tru", "prop:priority=3", "prop:score=2.5",
        "-" + w[0],    "nothing-like-this-anywhere", "e", "a b c d e f",
        // Shorter than a trigram, and letters whose lower-casing changes
        // them (or their length) where the store's LIKE leaves them.
        "ka",          "é",            "kelvin",      "istanbul",    "i̇stanbul",   "σοφιας",
        "σοφιασ",      "kelvin plan",
        // A word that only the joined body holds, across two blocks.
        "tailword headword \"tailword\nheadword\"",   "\"tailword\nheadword\"",
        "tailword headword -\"tailword\nheadword\"",  "tie",
    };
    for (std::size_t i = 0; i < vault.tags.size(); i += 6) q.push_back("tag:\"" + vault.tags[i] + "\"");
    for (std::size_t i = 0; i < 4; ++i) q.push_back(vault.titles[i * 7]);
    return q;
  }

  // The plain search and `search_through` agree on every query.
  template <class Search>
  void expect_same_answers(std::string_view when, Search&& search_through) {
    for (const std::string& line : queries()) {
      const SearchQuery query = parse_search_query(line);
      if (query.empty()) continue;
      auto plain = f->locked([&](db::Connection& conn) { return search_notes_uncached(conn, query); });
      auto indexed = search_through(line, query);
      ASSERT_EQ(plain.has_value(), indexed.has_value()) << when << ": " << line;
      if (!plain) {
        EXPECT_EQ(plain.error().text(), indexed.error().text()) << when << ": " << line;
        continue;
      }
      ASSERT_EQ(plain->size(), indexed->size()) << when << ": " << line;
      for (std::size_t i = 0; i < plain->size(); ++i) {
        ASSERT_EQ((*plain)[i], (*indexed)[i]) << when << ": " << line << " hit " << i;
      }
    }
  }

  bool refresh(SearchIndex& through) {
    return f->locked([&](db::Connection& conn) { return through.refresh(conn); });
  }

  // Brings this test's index up to date, waiting for the reading of the
  // whole vault that it may start.
  bool catch_up() {
    if (refresh(index)) return true;
    index.wait_for_reading();
    return refresh(index);
  }

  // Searches through `through`, which must be up to date.
  auto searches(SearchIndex& through) {
    return [&](std::string_view, const SearchQuery& query) {
      return f->locked([&](db::Connection& conn) -> db::StorageResult<std::vector<SearchHit>> {
        if (!SearchIndex::serves(conn, query)) return search_notes_uncached(conn, query);
        return through.search(conn, query);
      });
    };
  }

  // The same through this test's own index, which must be usable; `reads`
  // is how many times it may read the whole vault to catch up.
  void expect_index_matches(std::string_view when, std::uint64_t reads = 0) {
    const std::uint64_t before = index.full_reads();
    ASSERT_TRUE(catch_up()) << when;
    EXPECT_EQ(index.full_reads() - before, reads) << when;
    expect_same_answers(when, searches(index));
  }

  std::string random_text(std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
      if (i > 0) text += ' ';
      text += vault.words[rng() % 60];
    }
    return text;
  }

  FreshDatabase f;
  SampleVault vault;
  // Read in slices and small ranges, as a large vault is.
  SearchIndex index{VaultReadOptions{.slices = 3, .notes_per_read = 16}};
  std::mt19937_64 rng{5};
};

TEST_F(IndexMatchesPlainSearch, OnAGeneratedVault) {
  expect_same_answers("through the database",
                      [&](std::string_view line, const SearchQuery&) { return search_notes(*f, line); });
  expect_index_matches("fresh vault", 1);
}

TEST_F(IndexMatchesPlainSearch, AfterEachKindOfWrite) {
  expect_index_matches("before writes", 1);
  const auto& ids = vault.note_ids;

  // The Kelvin sign lower-cases to k, İ to i and a dot, É to é: the store's
  // LIKE sees none of them so; a word may also occur both ways in a block.
  run_sql(*f, "UPDATE blocks SET content = ?1 WHERE rowid = 40",
          {"\u212Aelvin \u00C9COLE \u0130stanbul \u03A3\u039F\u03A6\u0399\u0391\u03A3 plan"});
  run_sql(*f, "UPDATE blocks SET content = ?1 WHERE rowid = 41", {"\u212Aelvin then kelvin and KELVIN"});
  run_sql(*f, "UPDATE documents SET content = ?1 WHERE id = ?2", {"KELVIN \u212A \u0130STANBUL \u00C9cole", ids[42]});
  const auto two_blocks = f->locked([&](db::Connection& c) {
    return c.query("SELECT rowid FROM blocks WHERE document_id = ?1 ORDER BY rowid LIMIT 2", {ids[43]},
                   [](const db::Row& row) { return row.int64(0); });
  });
  ASSERT_TRUE(two_blocks && two_blocks->size() == 2);
  run_sql(*f, "UPDATE blocks SET content = 'text that ends in tailword' WHERE rowid = ?1", {(*two_blocks)[0]});
  run_sql(*f, "UPDATE blocks SET content = 'headword begins this one' WHERE rowid = ?1", {(*two_blocks)[1]});
  expect_index_matches("letters that lower-case differently, a word across blocks");

  run_sql(*f, "UPDATE blocks SET content = ?1 WHERE rowid = 3", {random_text(40)});
  expect_index_matches("block text changed");

  run_sql(*f,
          "INSERT INTO blocks (id, document_id, block_type, content, position) VALUES ('new-1', ?1, 'text', ?2, -1)",
          {ids[4], random_text(30) + " plan"});
  expect_index_matches("block inserted");

  run_sql(*f, "DELETE FROM blocks WHERE rowid IN (5, 6, 7)");
  expect_index_matches("blocks deleted");

  ASSERT_TRUE(f->trash_document(ids[10]));
  ASSERT_TRUE(f->trash_document(ids[11]));
  expect_index_matches("notes trashed");
  ASSERT_TRUE(f->restore_document(ids[10]));
  run_sql(*f, "UPDATE blocks SET content = 'plan ' || content WHERE document_id = ?1", {ids[11]});
  expect_index_matches("restored, and a trashed note's blocks changed");
  ASSERT_TRUE(f->restore_document(ids[11]));
  expect_index_matches("second note restored");

  ASSERT_TRUE(f->delete_document(ids[12]));  // its blocks go by cascade
  expect_index_matches("note deleted");

  auto note = f->get_document(ids[13]).value().value();
  note.title = "Plan Café";
  note.tags = {"Renamed", "work"};
  note.properties = json::Object{{"Status", json::Value("In progress")}};
  note.content = "fresh CONTENT plan";
  ASSERT_TRUE(f->write_document(note));
  expect_index_matches("note record rewritten");

  ASSERT_TRUE(f->insert_document(testing_support::note("added", "Added plan", "2026-06-01T00:00:00Z")));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(f->insert_block(testing_support::block("added-" + std::to_string(i), "added", random_text(20), 2 - i)));
  }
  expect_index_matches("note added");

  run_sql(*f, "UPDATE blocks SET document_id = ?1 WHERE rowid = 20", {ids[0]});
  expect_index_matches("block moved to another note");

  // Equal hits keep the order of the notes' rowids, also for a note written
  // after the index was read at a rowid below the newest.
  for (const auto& [rowid, id] : {std::pair<std::int64_t, std::string>{100000, "tie-high"}, {13, "tie-low"}}) {
    run_sql(*f,
            "INSERT INTO documents (rowid, id, title, content, tags, created_at, updated_at) "
            "VALUES (?1, ?2, 'Tie note', 'tie text', '[]', '2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z')",
            {rowid, id});
    expect_index_matches("notes written at rowids out of order");
  }

  run_sql(*f,
          "INSERT OR REPLACE INTO blocks (id, document_id, block_type, content, position) "
          "SELECT id, document_id, block_type, 'replaced plan text', position FROM blocks WHERE rowid = 30");
  expect_index_matches("block replaced");

  // A transaction that is rolled back leaves the index as it was.
  ASSERT_TRUE(f->locked([&](db::Connection& c) -> db::StorageResult<void> {
    auto transaction = db::Transaction::begin(c);
    if (!transaction) return std::unexpected(transaction.error());
    auto changed = c.run("UPDATE blocks SET content = 'rolled back plan' WHERE rowid < 100");
    if (!changed) return changed;
    return c.run("DELETE FROM documents WHERE id = ?1", {std::string_view(ids[20])});
  }));  // no commit: rolled back
  expect_index_matches("rolled back");

  auto blob_written = f->locked([&](db::Connection& c) -> db::StorageResult<void> {
    sqlite3_blob* blob = nullptr;
    auto rowid = c.query_one("SELECT max(rowid) FROM blocks WHERE length(content) > 4", {},
                             [](const db::Row& row) { return row.int64(0); });
    if (!rowid) return std::unexpected(rowid.error());
    if (sqlite3_blob_open(c.handle(), "main", "blocks", "content", *rowid, 1, &blob) != SQLITE_OK) {
      return std::unexpected(c.last_error());
    }
    const int rc = sqlite3_blob_write(blob, "PLAN", 4, 0);
    sqlite3_blob_close(blob);
    if (rc != SQLITE_OK) return db::storage_failure("blob write failed");
    return {};
  });
  ASSERT_TRUE(blob_written) << blob_written.error().text();
  expect_index_matches("blob write");

  run_sql(*f, "UPDATE blocks SET content = content || ' plan'");
  expect_index_matches("every block changed");

  {
    // A second connection to the same file.
    auto other = open_database(f.dir.path());
    run_sql(*other, "UPDATE blocks SET content = 'other connection plan' WHERE rowid = 50");
    ASSERT_TRUE(other->trash_document(ids[30]));
  }
  expect_index_matches("written by another connection", 1);

  run_sql(*f, "UPDATE blocks SET content = CAST(x'706c616effff' AS TEXT) WHERE rowid = 60");
  // An index that cannot read the vault is not used; the search goes the
  // plain way and answers what it answers.
  EXPECT_FALSE(f->locked([&](db::Connection& conn) { return index.refresh(conn); }));
  expect_same_answers("unreadable block",
                      [&](std::string_view line, const SearchQuery&) { return search_notes(*f, line); });
  run_sql(*f, "UPDATE blocks SET content = 'readable again' WHERE rowid = 60");
  expect_index_matches("readable again", 1);

  run_sql(*f, "UPDATE blocks SET content = 'plan' || char(0) || 'hidden word' WHERE rowid = 61");
  expect_index_matches("block with a NUL");

  // More written rows than are worth following one by one.
  run_sql(*f,
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20001) "
          "INSERT INTO blocks (id, document_id, block_type, content, position) "
          "SELECT 'many-' || i, ?1, 'text', 'plan number ' || i, i FROM n",
          {ids[1]});
  expect_index_matches("many rows written", 1);

  // Without foreign keys an unconditional DELETE may empty a table in one
  // step; the pre-update hook still sees every row.
  run_sql(*f, "PRAGMA foreign_keys = OFF; DELETE FROM blocks; PRAGMA foreign_keys = ON;");
  expect_index_matches("every block deleted at once", 1);  // more than 20,000 rows
  run_sql(*f, "DELETE FROM documents");
  expect_index_matches("every note deleted");
}

// Holds a reading after its first range until opened, and tells when a
// reading got there.
class RangeGate {
 public:
  void operator()() {
    std::unique_lock lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  bool wait_until_reached() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kDeadline, [&] { return reached_; });
  }
  void open() {
    std::lock_guard guard(mutex_);
    open_ = true;
    changed_.notify_all();
  }

  // The one deadline of these tests: generous, for a slow machine.
  static constexpr std::chrono::seconds kDeadline{60};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool open_ = false;
};

// Refreshes `index` on another thread: it must answer while its reading is
// held at the gate (it never waits for a reading), else the gate is opened so
// that the test can end.
bool refresh_while_held(FreshDatabase& f, SearchIndex& index, RangeGate& gate) {
  auto answered = std::async(std::launch::async, [&] {
    return f->locked([&](db::Connection& conn) { return index.refresh(conn); });
  });
  if (answered.wait_for(RangeGate::kDeadline) != std::future_status::ready) {
    gate.open();
    ADD_FAILURE() << "refresh did not answer while the reading was held";
  }
  return answered.get();
}

TEST_F(IndexMatchesPlainSearch, WritesWhileTheVaultIsReadAreFollowed) {
  RangeGate gate;
  SearchIndex reading_index{
      VaultReadOptions{.slices = 2, .notes_per_read = 16, .after_range = [&gate] { gate(); }}};
  EXPECT_FALSE(refresh(reading_index));
  ASSERT_TRUE(gate.wait_until_reached()) << "the reading's first range";

  // Each slice has read its first notes; the others are still to come.
  const auto& ids = vault.note_ids;
  run_sql(*f, "UPDATE blocks SET content = 'plan read already' WHERE document_id = ?1", {ids[0]});
  run_sql(*f, "UPDATE blocks SET content = 'plan not read yet' WHERE document_id = ?1", {ids[150]});
  run_sql(*f, "UPDATE blocks SET document_id = ?1 WHERE rowid = (SELECT min(rowid) FROM blocks WHERE document_id = ?2)",
          {ids[160], ids[2]});
  ASSERT_TRUE(f->delete_document(ids[1]));
  ASSERT_TRUE(f->trash_document(ids[120]));
  const db::Document added = testing_support::note("added-while-read", "Plan added while read", "2026-06-01T00:00:00Z");
  ASSERT_TRUE(f->insert_document(added));
  ASSERT_TRUE(f->insert_block(testing_support::block("added-block", added.id, "plan e", 0)));
  EXPECT_FALSE(refresh_while_held(f, reading_index, gate)) << "an index still being read is not used";

  gate.open();
  reading_index.wait_for_reading();
  ASSERT_TRUE(refresh(reading_index));
  EXPECT_EQ(reading_index.full_reads(), 1u);
  expect_same_answers("written while read", searches(reading_index));
}

TEST_F(IndexMatchesPlainSearch, ACommitElsewhereWhileTheVaultIsReadMeansReadingAgain) {
  RangeGate gate;
  SearchIndex reading_index{
      VaultReadOptions{.slices = 2, .notes_per_read = 16, .after_range = [&gate] { gate(); }}};
  EXPECT_FALSE(refresh(reading_index));
  ASSERT_TRUE(gate.wait_until_reached()) << "the reading's first range";
  {
    auto other = open_database(f.dir.path());
    // A note the reading has read already.
    run_sql(*other, "UPDATE blocks SET content = 'other connection plan' WHERE document_id = ?1", {vault.note_ids[0]});
  }
  gate.open();
  reading_index.wait_for_reading();
  EXPECT_FALSE(refresh(reading_index)) << "a reading that may have missed a commit is not used";
  reading_index.wait_for_reading();
  ASSERT_TRUE(refresh(reading_index));
  EXPECT_EQ(reading_index.full_reads(), 2u);
  expect_same_answers("committed elsewhere while read", searches(reading_index));
}

TEST(SearchIndexServes, LeavesQueriesTheStatementWouldTakeDifferentlyToThePlainSearch) {
  FreshDatabase f;
  f->locked([](db::Connection& conn) {
    EXPECT_TRUE(SearchIndex::serves(conn, parse_search_query("plan 100%")));
    EXPECT_FALSE(SearchIndex::serves(conn, parse_search_query(std::string("a\0b", 3))));
    // Parsing bounds a query's words and their length, so the statement's own
    // limits are reached only by a query built directly.
    EXPECT_TRUE(SearchIndex::serves(conn, SearchQuery{.words = {std::string(49998, 'x')}}));
    EXPECT_FALSE(SearchIndex::serves(conn, SearchQuery{.words = {std::string(49999, 'x')}}));
    EXPECT_FALSE(SearchIndex::serves(conn, SearchQuery{.words = {std::string(49990, 'x') + "%%%%%"}}));
    SearchQuery many;
    for (int i = 0; i < 101; ++i) many.words.push_back("w" + std::to_string(i));
    EXPECT_FALSE(SearchIndex::serves(conn, many));
    // A word is looked up in lower-cased text: one that lower-casing would
    // change (parsing never gives one) is not.
    EXPECT_FALSE(SearchIndex::serves(conn, SearchQuery{.words = {"\u00C9cole"}}));
    EXPECT_TRUE(SearchIndex::serves(conn, SearchQuery{.words = {"\u00E9cole"}}));
    return 0;
  });
}

TEST(SearchIndexServes, QueriesLeftToThePlainSearchStillAnswer) {
  FreshDatabase f;
  ASSERT_TRUE(f->insert_document(testing_support::note("a", "Note", "2026-01-01T00:00:00Z")));
  ASSERT_TRUE(f->insert_block(testing_support::block("b", "a", "w5 w77", 0)));
  std::string many;
  for (int i = 0; i < 101; ++i) many += "w" + std::to_string(i) + " ";
  auto found = search_notes(*f, many);
  ASSERT_TRUE(found) << found.error().text();
  EXPECT_TRUE(found->empty());  // not every word occurs
  // A word past the length a search reads is cut, not refused.
  auto long_word = search_notes(*f, std::string(50000, 'x'));
  ASSERT_TRUE(long_word) << long_word.error().text();
  EXPECT_TRUE(long_word->empty());
}

}  // namespace
}  // namespace search

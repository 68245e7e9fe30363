#include "search/text_index_merging.h"

#include <sqlite3.h>

#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/try.h"

namespace search {
namespace {

// The table's own merging in normal use, as FTS5 has it by default: a level
// of 4 segments is merged, a little at every commit, and a level that
// gathers 16 is merged whole in the commit that adds the 16th; the steps
// below merge a level of 4 or more.
constexpr std::int64_t kNormalAutomerge = 4;
constexpr std::int64_t kNormalCrisisMerge = 16;
constexpr std::int64_t kNormalStepMerge = 4;
// While a background indexing holds it: no merging within the commits of
// notes (automerge 0, and a whole-level merge only far past what the steps
// let a level gather), and steps that merge a level once it holds 16
// segments, so that each entry is written again about half as many times as
// by levels of 4 while the list is worked through. Once it is done, steps
// merge levels of 4 again until none is left (`tidy_index_merging`).
constexpr std::int64_t kHeldAutomerge = 0;
constexpr std::int64_t kHeldCrisisMerge = 64;
constexpr std::int64_t kHeldStepMerge = 16;

// Through the table's own commands, which also tell every connection on
// the file to read the table's settings again; in one write transaction.
db::StorageResult<void> set_merging(db::Connection& conn,
                                    std::initializer_list<std::pair<std::string_view, std::int64_t>> settings) {
  OV_TRY(auto transaction, db::Transaction::begin_immediate(conn));
  for (const auto& [name, value] : settings) {
    OV_CHECK(conn.run("INSERT INTO search_text (search_text, rank) VALUES (?1, ?2)", {name, value}));
  }
  return transaction.commit();
}

}  // namespace

db::StorageResult<bool> index_merging_held(db::Connection& conn) {
  OV_TRY(const auto automerge, conn.query_optional("SELECT v FROM search_text_config WHERE k = 'automerge'", {},
                                                   [](const db::Row& row) { return row.int64(0); }));
  return automerge == kHeldAutomerge;
}

db::StorageResult<void> hold_index_merging(db::Connection& conn) {
  return set_merging(conn,
                     {{"automerge", kHeldAutomerge}, {"crisismerge", kHeldCrisisMerge}, {"usermerge", kHeldStepMerge}});
}

db::StorageResult<void> tidy_index_merging(db::Connection& conn) {
  return set_merging(conn, {{"usermerge", kNormalStepMerge}});
}

db::StorageResult<void> release_index_merging(db::Connection& conn) {
  return set_merging(
      conn, {{"usermerge", kNormalStepMerge}, {"crisismerge", kNormalCrisisMerge}, {"automerge", kNormalAutomerge}});
}

db::StorageResult<bool> merge_index_step(db::Connection& conn, int pages, const std::function<bool()>& enough) {
  OV_TRY(auto transaction, db::Transaction::begin_immediate(conn));
  bool merged_any = false;
  for (;;) {
    // A merge that wrote anything changed at least two rows of the table's
    // data; a step with nothing to merge changes none.
    const sqlite3_int64 before = sqlite3_total_changes64(conn.handle());
    OV_CHECK(conn.run("INSERT INTO search_text (search_text, rank) VALUES ('merge', ?1)",
                      {static_cast<std::int64_t>(pages)}));
    const bool merged = sqlite3_total_changes64(conn.handle()) - before >= 2;
    merged_any = merged_any || merged;
    if (!merged || !enough || enough()) break;
  }
  OV_CHECK(transaction.commit());
  return merged_any;
}

}  // namespace search

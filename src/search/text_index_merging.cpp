#include "search/text_index_merging.h"

#include <sqlite3.h>

#include "base/try.h"

namespace search {
namespace {

// The table's own merging in normal use: a level of 4 segments is merged,
// a little at every commit, as FTS5 does by default. 0 turns it off. (The
// merge of a whole level that gathers 16 segments stays as it is: with the
// steps below no level comes near it.)
constexpr std::int64_t kNormalAutomerge = 4;
constexpr std::int64_t kHeldAutomerge = 0;

// Through the table's own command, which also tells every connection on the
// file to read the table's settings again.
db::StorageResult<void> set_automerge(db::Connection& conn, std::int64_t value) {
  OV_TRY(auto transaction, db::Transaction::begin_immediate(conn));
  OV_CHECK(conn.run("INSERT INTO search_text (search_text, rank) VALUES ('automerge', ?1)", {value}));
  return transaction.commit();
}

}  // namespace

db::StorageResult<bool> index_merging_held(db::Connection& conn) {
  OV_TRY(const auto automerge, conn.query_optional("SELECT v FROM search_text_config WHERE k = 'automerge'", {},
                                                   [](const db::Row& row) { return row.int64(0); }));
  return automerge == kHeldAutomerge;
}

db::StorageResult<void> hold_index_merging(db::Connection& conn) { return set_automerge(conn, kHeldAutomerge); }

db::StorageResult<void> release_index_merging(db::Connection& conn) { return set_automerge(conn, kNormalAutomerge); }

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

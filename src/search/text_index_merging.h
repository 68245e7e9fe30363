// The text index's merging while a long list of notes is indexed in the
// background (text_index.h). The FTS5 table keeps its index as segments on
// levels: every commit that writes to it adds a segment and then, by the
// table's own settings, merges segments in that same commit (its automerge,
// and a whole level at once once a level gathers 16). In the background's
// short transactions that work made some of them hold the file's write lock
// for hundreds of milliseconds, and a user's write waited for it.
//
// So while the list is worked through, the table's own merging is off and
// the background merges in steps of a few pages, in transactions of their
// own, after every transaction of notes until no level holds enough segments
// to merge (16 while the list is worked through). Once the list is done, the
// steps merge until no level holds 4, as few segments as the table's own
// merging keeps, and a search over them as quick; then the table's own
// merging is on again.
//
// The setting is stored in the table's config (`search_text_config`), so a
// file left while it is off (a kill, a closed program) shows it on its next
// open: the background indexing resumes there, or with no long list left the
// setting is put back at once.
#pragma once

#include <functional>

#include "database/core/connection.h"

namespace search {

// Whether the table's own merging is off, as a background indexing left it.
db::StorageResult<bool> index_merging_held(db::Connection& conn);

// Turns the table's own merging off (the steps merging levels of 16), has
// the steps merge levels of 4 again, and turns the table's own merging on at
// its normal settings; each in a write transaction of its own. The caller is
// outside any transaction.
db::StorageResult<void> hold_index_merging(db::Connection& conn);
db::StorageResult<void> tidy_index_merging(db::Connection& conn);
db::StorageResult<void> release_index_merging(db::Connection& conn);

// Steps of merging in one write transaction: each step merges segments
// until about `pages` pages were written (a term's entries are written
// whole, so a step may write a few more). `enough`, asked after each step,
// ends the transaction there when it answers true; without it the
// transaction holds one step. True when it merged anything (more may wait);
// false when no level holds enough segments to merge (16 while held, 4 once
// tidied or released).
db::StorageResult<bool> merge_index_step(db::Connection& conn, int pages, const std::function<bool()>& enough = {});

}  // namespace search

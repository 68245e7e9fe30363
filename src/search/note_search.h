// The note search: the live notes that pass a query's filters and hold all of
// its words, scored, best first, at most 100.
#pragma once

#include <vector>

#include "database/connection.h"
#include "search/search_query.h"
#include "search/search_records.h"

namespace search {

inline constexpr std::size_t MAX_SEARCH_HITS = 100;

// The search on a connection the caller holds locked: every live note read
// afresh, the blocks narrowed by LIKE on the words. `query` is not empty.
db::StorageResult<std::vector<SearchHit>> search_notes_uncached(db::Connection& conn, const SearchQuery& query);

}  // namespace search

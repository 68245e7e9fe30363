// The note search over the index's vault: the notes that may hold every
// word (by their trigrams) tested exactly as the plain search tests each note
// (note_search.h), the blocks that make a body picked as the store's LIKE
// picks them, and the hits read again as stored for their snippets.
#pragma once

#include <vector>

#include "database/core/connection.h"
#include "search/indexed_vault.h"
#include "search/search_query.h"
#include "search/search_records.h"

namespace search {

// `vault` is current on the caller's locked connection; `query` is not empty.
db::StorageResult<std::vector<SearchHit>> search_vault(db::Connection& conn, const IndexedVault& vault,
                                                       const SearchQuery& query);

}  // namespace search

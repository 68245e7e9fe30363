// The search folder, by file: the query syntax (`search_query`), the note
// search (here) and the document search, free functions taking the
// `Database`. A query runs on the text index (`text_index_search`) when it
// can, else as the plain search (`search_notes_plain`: every live note read
// afresh, the blocks narrowed by `like_patterns`); the hits are scored,
// ranked and given snippets by `search_scoring`, `search_ranking` and
// `search_snippet`. The text index lives on disk (`text_index_store`): an
// FTS5 trigram table of each note's lower-cased texts in the notes' own file,
// beside where each text of a note's body lies in it (`text_index_body_parts`),
// a word's places found from its distinct trigrams' (`text_index_word_places`),
// whose triggers list the notes written, indexed again before the next
// search (`text_index`); a file from before the index is indexed once in the
// background, while `text_index_merging` keeps the index's segments merged.
// The index's state is kept with the handle, attached by this layer.
//
// The note search: the live notes that pass a query's filters and hold all of
// its words, scored, best first, at most 100.
#pragma once

#include <string_view>
#include <vector>

#include "database/core/connection.h"
#include "search/search_query.h"
#include "search/search_records.h"

namespace db {
class Database;
}  // namespace db

namespace search {

inline constexpr std::size_t MAX_SEARCH_HITS = 100;

// The search on a connection the caller holds locked: every live note read
// afresh, the blocks narrowed by LIKE on the words. `query` is not empty.
db::StorageResult<std::vector<SearchHit>> search_notes_plain(db::Connection& conn, const SearchQuery& query);

// The search of the query line on the database: an empty query answers
// nothing without reading; otherwise through the text index on disk
// (text_index_search.h) when it can take the query and is up to date, else
// the plain way. Takes the lock.
db::StorageResult<std::vector<SearchHit>> search_notes(db::Database& database, std::string_view line);
// Brings the text index up to date, starting to index in the background
// when many notes wait (the setup step calls it, so the index is ready soon
// after start), and answers whether searches use it now. Never waits for the
// background indexing; searches meanwhile go the plain way.
bool prepare_text_index(db::Database& database);
// For tests and benchmarks: waits, holding the lock, until that background
// indexing (when one is under way) has ended, and brings the index up to date.
void wait_for_text_index(db::Database& database);

}  // namespace search

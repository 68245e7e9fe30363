// The note search through the text index (text_index_store.h): the index
// names the live notes whose text holds every word it can look up, with how
// often each occurs; each such note is then tested and scored exactly as the
// plain search does it (its matching blocks picked by the same LIKE
// statement), so the answer is the plain search's own: the same hits,
// scores, order and snippets.
//
// Only the notes that can still reach the first 100 are read: the index's
// occurrence counts give each candidate the most it could score (the body
// column's counts bound its body's occurrences; a note whose head column
// holds a word has its record read for the head's share), and the
// candidates are checked best bound first, those of one bound in rank
// order, until no unchecked one could rank before the 100th hit. The
// records of the notes the search never gets to are not read at all.
//
// A word to exclude drops, within the index's match, every note whose head
// holds it, and every note whose body as the search forms it holds it by
// the places the index gives and the parts of the body it keeps
// (text_index_body_parts.h): those are never read either.
//
// The work is ordered by its cost: when the query's filters pass far fewer
// notes than the index names for its words (a walk over the filters'
// columns, and a count of the match that stops there), only the passing
// notes are read and scored. And while notes written since wait to be
// indexed again (a change that wrote many, worked through in the
// background), those notes are read and scored as the plain search does,
// and the index answers for every other.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "database/core/connection.h"
#include "search/search_query.h"
#include "search/search_records.h"

namespace search {

// `query` has words, `indexable` names those the index can look up (not
// none; from `indexable_words`), and the index's tables are ready on the
// caller's locked connection, inside one read transaction with the search.
// None when the index looks up none of them after all (a word of two letters
// that begins too many trigrams), or when more notes wait to be indexed
// again than a search reads itself: the plain search answers then.
db::StorageResult<std::optional<std::vector<SearchHit>>> search_through_text_index(
    db::Connection& conn, const SearchQuery& query, const std::vector<std::size_t>& indexable);

}  // namespace search

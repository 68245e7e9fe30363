// The walk over the live notes for a query's filters: the notes that pass its
// flags, folder, tags and property filters, read from those columns alone,
// newest change first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/core/connection.h"
#include "search/search_filters.h"
#include "search/search_query.h"

namespace search {

// Whether the query has a filter the walk tests (a flag, a folder, a tag to
// carry or not, a property).
bool has_note_filters(const SearchQuery& query);

struct PassingNote {
  std::int64_t rowid = 0;  // in `documents`
  std::string updated_at;
};

// The live notes that pass the flags and the folder (`matches_search_filters`)
// and the tag and property tests, in the order of `updated_at`, newest first.
// A word to exclude that a note's tags hold drops it too (the note's other
// texts are not read: a note kept may still hold one). With `enough`, the
// walk stops once that many passed and the time falls below the last one's.
db::StorageResult<std::vector<PassingNote>> notes_passing_filters(db::Connection& conn, const SearchQuery& query,
                                                                  const FolderPaths& folder_paths,
                                                                  std::optional<std::size_t> enough);

}  // namespace search

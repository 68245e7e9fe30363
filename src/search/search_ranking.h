// The order and cut of the search's hits, and the pieces every search path
// shares: the folder-path map and the hit record of a scored note.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/connection.h"
#include "database/note_records.h"
#include "search/search_filters.h"
#include "search/search_records.h"

namespace search {

// One note that matched: its score, its `updated_at` and its place in the
// caller's list of notes.
struct ScoredNote {
  double score = 0;
  std::string_view updated_at;
  std::size_t note = 0;
};

// Higher score first, then the greater `updated_at` (byte order), equals kept
// in their order; the first 100 stay.
void keep_best_hits(std::vector<ScoredNote>& scored);

// The hit of a scored note; its snippet comes from the body (the stored text
// that was scored), or from the title when the body is blank.
SearchHit make_search_hit(const db::Document& note, double score, std::string_view body,
                          const std::vector<std::string>& words);

// Every folder's path, lower-cased, by folder id ("SELECT id FROM folders",
// then the path of each), on the caller's locked connection.
db::StorageResult<FolderPaths> load_folder_paths(db::Connection& conn);

}  // namespace search

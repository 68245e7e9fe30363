/*
 * Turns scored notes into the hits a search returns. keep_best_hits orders and cuts the light
 * ScoredNote records, and make_search_hit builds the full record, snippet included, for a single
 * note. load_folder_paths separately reads the folder paths from the database into a map.
 */
#include "search/search_ranking.h"

#include <algorithm>

#include "base/try.h"
#include "database/folder_paths.h"
#include "text/lower_case.h"
#include "search/note_search.h"
#include "search/search_snippet.h"
#include "text/whitespace.h"

namespace search {

void keep_best_hits(std::vector<ScoredNote>& scored) {
  // Only the first 100 are wanted: a partial selection over the places,
  // with the place as the last key, gives exactly the stable sort's first
  // 100 without ordering the rest.
  std::vector<std::size_t> order(scored.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Comparing places last leaves no two entries equal, which matters because partial_sort is not
  // stable. Scores 2, 5, 5 with equal dates give the places 1, 2, 0.
  const auto before = [&](std::size_t a, std::size_t b) {
    if (scored[a].score != scored[b].score) return scored[a].score > scored[b].score;
    if (scored[a].updated_at != scored[b].updated_at) return scored[a].updated_at > scored[b].updated_at;
    return a < b;
  };
  // With fewer notes than the limit this is a full sort, and an empty list stays empty.
  const std::size_t kept = std::min(scored.size(), MAX_SEARCH_HITS);
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(), before);
  std::vector<ScoredNote> best;
  best.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) best.push_back(scored[order[i]]);
  scored = std::move(best);
}

SearchHit make_search_hit(const db::Document& note, double score, std::string_view body,
                          const std::vector<std::string>& words) {
  // A view of the note's title or the caller's body, used only while the hit is built.
  const std::string_view source = text::is_blank(body) ? std::string_view(note.title) : body;
  return SearchHit{.id = note.id,
                   .title = note.title,
                   .snippet = make_search_snippet(source, words, SEARCH_SNIPPET_CHARS),
                   .score = score,
                   .updated_at = note.updated_at,
                   .tags = note.tags,
                   .folder_id = note.folder_id,
                   .is_favorite = note.is_favorite};
}

db::StorageResult<FolderPaths> load_folder_paths(db::Connection& conn) {
  // The ids are gathered into a list first, so the path lookups start after this query has
  // returned.
  OV_TRY(const auto ids, conn.query("SELECT id FROM folders", {}, [](const db::Row& row) { return row.text(0); }));
  FolderPaths paths;
  for (const std::string& id : ids) {
    OV_TRY(const std::string path, db::folder_path(conn, id));
    paths.emplace(id, text::lower_case(path));
  }
  return paths;
}

}  // namespace search

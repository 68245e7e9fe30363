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
  std::ranges::stable_sort(scored, [](const ScoredNote& a, const ScoredNote& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.updated_at > b.updated_at;
  });
  if (scored.size() > MAX_SEARCH_HITS) scored.resize(MAX_SEARCH_HITS);
}

SearchHit make_search_hit(const db::Document& note, double score, std::string_view body,
                          const std::vector<std::string>& words) {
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
  OV_TRY(const auto ids, conn.query("SELECT id FROM folders", {}, [](const db::Row& row) { return row.text(0); }));
  FolderPaths paths;
  for (const std::string& id : ids) {
    OV_TRY(const std::string path, db::folder_path(conn, id));
    paths.emplace(id, text::lower_case(path));
  }
  return paths;
}

}  // namespace search

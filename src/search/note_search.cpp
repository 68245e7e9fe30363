#include "search/note_search.h"

#include <unordered_map>

#include "base/format.h"
#include "base/try.h"
#include "database/database.h"
#include "search/like_patterns.h"
#include "search/search_ranking.h"
#include "search/search_scoring.h"
#include "search/search_index.h"

namespace search {
namespace {

struct CandidateBlock {
  std::string document_id;
  std::string content;
};

// "SELECT document_id, content FROM blocks WHERE ... AND (content LIKE ?1
// ESCAPE '\' OR content LIKE ?2 ESCAPE '\' ...)": one clause per word, the
// words bound as patterns, never part of the text.
std::string candidate_statement(std::size_t word_count) {
  std::string sql =
      "SELECT document_id, content FROM blocks "
      "WHERE document_id IN (SELECT id FROM documents WHERE deleted_at IS NULL) AND (";
  for (std::size_t i = 1; i <= word_count; ++i) {
    if (i > 1) sql += " OR ";
    sql += ov::format("content LIKE ?{} ESCAPE '\\'", i);
  }
  sql += ")";
  return sql;
}

// Note id -> the contents of its blocks that hold a word, in the order the
// rows come.
using CandidateMap = std::unordered_map<std::string, std::vector<std::string>>;

db::StorageResult<CandidateMap> load_candidates(
    db::Connection& conn, const std::vector<std::string>& words) {
  const std::vector<std::string> patterns = like_patterns_for_terms(words);
  db::Params params(patterns.begin(), patterns.end());
  OV_TRY(auto rows, conn.query(candidate_statement(words.size()), params,
                               [](const db::Row& row) -> db::StorageResult<CandidateBlock> {
                                 CandidateBlock block;
                                 OV_TRY(block.document_id, row.text(0));
                                 OV_TRY(block.content, row.text(1));
                                 return block;
                               }));
  CandidateMap candidates;
  for (CandidateBlock& row : rows) candidates[row.document_id].push_back(std::move(row.content));
  return candidates;
}

std::string join_lines(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.push_back('\n');
    out += parts[i];
  }
  return out;
}

}  // namespace

db::StorageResult<std::vector<SearchHit>> search_notes_uncached(db::Connection& conn, const SearchQuery& query) {
  OV_TRY(const auto notes, conn.query(ov::format("SELECT {} FROM documents WHERE deleted_at IS NULL",
                                                 db::DOCUMENT_COLUMNS),
                                      {}, db::map_document_row));
  OV_TRY(const FolderPaths folder_paths, query.folder ? load_folder_paths(conn) : FolderPaths{});
  OV_TRY(const auto candidates, query.words.empty() ? CandidateMap{} : load_candidates(conn, query.words));

  std::vector<std::string> bodies(notes.size());
  std::vector<ScoredNote> scored;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const db::Document& note = notes[i];
    if (!matches_search_filters(note, query, folder_paths)) continue;
    const auto blocks = candidates.find(note.id);
    bodies[i] = blocks != candidates.end() ? join_lines(blocks->second) : note.content;
    const auto score = score_search_candidate(query, note.title, note.tags, note.properties, bodies[i]);
    if (score) scored.push_back(ScoredNote{*score, note.updated_at, i});
  }

  keep_best_hits(scored);
  std::vector<SearchHit> hits;
  hits.reserve(scored.size());
  for (const ScoredNote& s : scored) {
    hits.push_back(make_search_hit(notes[s.note], s.score, bodies[s.note], query.words));
  }
  return hits;
}

db::StorageResult<std::vector<SearchHit>> search_notes(db::Database& database, std::string_view line) {
  const SearchQuery query = parse_search_query(line);
  if (query.empty()) return std::vector<SearchHit>{};
  return database.locked([&](db::Connection& conn) {
    SearchIndex& index = database.attached<SearchIndex>(conn);
    // A query the index cannot take exactly, an index still being read, or
    // one that could not be read (an unreadable row, say) goes the plain
    // way, which then answers what it answers.
    if (SearchIndex::serves(conn, query) && index.refresh(conn)) return index.search(conn, query);
    const auto held = index.hold_reading();
    return search_notes_uncached(conn, query);
  });
}

void wait_for_search_index(db::Database& database) {
  database.locked([&](db::Connection& conn) {
    SearchIndex* index = database.find_attached<SearchIndex>(conn);
    if (!index) return;
    index->wait_for_reading();
    index->refresh(conn);
  });
}

bool prepare_search_index(db::Database& database) {
  return database.locked([&](db::Connection& conn) { return database.attached<SearchIndex>(conn).refresh(conn); });
}

}  // namespace search

#include "search/note_search.h"

#include <algorithm>
#include <unordered_map>

#include "base/format.h"
#include "base/try.h"
#include "database/core/json_columns.h"
#include "database/database.h"
#include "search/like_patterns.h"
#include "search/search_ranking.h"
#include "search/search_scoring.h"
#include "search/text_index_search.h"
#include "search/text_index.h"
#include "search/search_filters.h"
#include "search/filter_walk.h"
#include "search/text_index_store.h"
#include "text/lower_case.h"

namespace search {
namespace {

// Note id -> the contents of its blocks that hold a word, in the order the
// rows come.
using CandidateMap = std::unordered_map<std::string, std::vector<std::string>>;

db::StorageResult<CandidateMap> load_candidates(db::Connection& conn, const std::vector<std::string>& words) {
  const BlocksHoldingWords blocks("document_id IN (SELECT id FROM documents WHERE deleted_at IS NULL)", words, 1);
  db::Params params(blocks.patterns().begin(), blocks.patterns().end());
  CandidateMap candidates;
  OV_CHECK(conn.each_row(blocks.statement(), params, [&](const db::Row& row) -> db::StorageResult<void> {
    OV_TRY(std::string document_id, row.text(0));
    OV_TRY(std::string content, row.text(1));
    if (blocks.picks(content)) candidates[document_id].push_back(std::move(content));
    return {};
  }));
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

// A query of filters alone (no word to find, none to exclude) needs no
// note's texts: the flags, folder, tags and properties decide which notes
// pass, every one scores 0, and so the answer is the first 100 passing notes
// by `updated_at`, newest first, equal times in the notes query's order (the
// table's, by rowid). The notes are walked newest change first through the
// index on `updated_at`, reading only the filters' columns, and the walk
// stops once 100 have passed and the time falls below the 100th one's: no
// later note can rank above it. Only the hits are then read whole. So a
// filter over a large vault costs about what the same filter in SQL costs.
db::StorageResult<std::vector<SearchHit>> search_filters_only(db::Connection& conn, const SearchQuery& query) {
  // One read transaction for the walk and the hits' reads: they see one
  // state of the file, and the file's locks are taken once, not per read.
  OV_TRY(auto transaction, db::Transaction::begin(conn));
  OV_TRY(const FolderPaths folder_paths, query.folder ? load_folder_paths(conn) : FolderPaths{});
  OV_TRY(std::vector<PassingNote> passed, notes_passing_filters(conn, query, folder_paths, MAX_SEARCH_HITS));
  // Back in the notes query's order, so that the ranking keeps equal times
  // as the whole computation does.
  std::ranges::sort(passed, {}, &PassingNote::rowid);
  std::vector<ScoredNote> scored;
  scored.reserve(passed.size());
  for (std::size_t i = 0; i < passed.size(); ++i) scored.push_back(ScoredNote{0, passed[i].updated_at, i});
  keep_best_hits(scored);
  const std::string read_note = ov::format("SELECT {} FROM documents WHERE rowid = ?1", db::DOCUMENT_COLUMNS);
  std::vector<SearchHit> hits;
  hits.reserve(scored.size());
  for (const ScoredNote& s : scored) {
    OV_TRY(const db::Document note, conn.query_one(read_note, {passed[s.note].rowid}, db::map_document_row));
    hits.push_back(make_search_hit(note, s.score, note.content, query.words));
  }
  OV_CHECK(transaction.commit());
  return hits;
}

}  // namespace

db::StorageResult<std::vector<SearchHit>> search_notes_plain(db::Connection& conn, const SearchQuery& query) {
  if (query.words.empty() && query.excluded_words.empty()) return search_filters_only(conn, query);
  OV_TRY(const auto notes,
         conn.query(ov::format("SELECT {} FROM documents WHERE deleted_at IS NULL", db::DOCUMENT_COLUMNS), {},
                    db::map_document_row));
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

namespace {

// The search through the index, in one read transaction that sees the
// index and its list of notes to index again as one: a commit elsewhere
// after the refresh cannot part the two. None when it cannot look the words
// up, or too many notes wait to be indexed again.
db::StorageResult<std::optional<std::vector<SearchHit>>> search_current_index(
    db::Connection& conn, const SearchQuery& query, const std::vector<std::size_t>& indexable) {
  OV_TRY(auto transaction, db::Transaction::begin(conn));
  OV_TRY(auto hits, search_through_text_index(conn, query, indexable));
  OV_CHECK(transaction.commit());
  return hits;
}

}  // namespace

db::StorageResult<std::vector<SearchHit>> search_notes(db::Database& database, std::string_view line) {
  const SearchQuery query = parse_search_query(line);
  if (query.empty()) return std::vector<SearchHit>{};
  return database.locked([&](db::Connection& conn) -> db::StorageResult<std::vector<SearchHit>> {
    // A query without a word the index can look up, one the plain search's
    // statement would take differently, or an index not usable (holding a
    // note that could not be read) goes the plain way, which then answers
    // what it answers. While the background works through a long list of
    // notes to index again, the search reads those notes itself and the
    // index answers for the rest.
    const std::vector<std::size_t> indexable = indexable_words(query);
    if (!indexable.empty() && like_statement_takes_words(query.words) &&
        database.attached<TextIndex>(conn).bring_up(conn) != TextIndex::State::Unusable) {
      OV_TRY(auto hits, search_current_index(conn, query, indexable));
      if (hits) return std::move(*hits);
    }
    return search_notes_plain(conn, query);
  });
}

void wait_for_text_index(db::Database& database) {
  database.locked([&](db::Connection& conn) {
    TextIndex* index = database.find_attached<TextIndex>(conn);
    if (!index) return;
    index->wait_for_indexing();
    index->refresh(conn);
  });
}

bool prepare_text_index(db::Database& database) {
  return database.locked([&](db::Connection& conn) { return database.attached<TextIndex>(conn).refresh(conn); });
}

}  // namespace search

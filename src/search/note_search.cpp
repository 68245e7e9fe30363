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

// The live notes newest change first (through the index on `updated_at`),
// with the columns the filters read. The flags the query asks for are tested
// in the statement too, so that the many notes they drop are never handed
// out: "IS NOT 0" drops exactly the rows whose flag reads as false, and
// "folder_id IS NULL" keeps exactly the rows in no folder; every row kept is
// read and tested as any other.
std::string filter_walk_statement(const SearchQuery& query) {
  std::string where = "deleted_at IS NULL";
  if (query.favourites_only) where += " AND is_favorite IS NOT 0";
  if (query.daily_only) where += " AND is_daily IS NOT 0";
  if (query.unfiled_only) where += " AND folder_id IS NULL";
  return ov::format(
      "SELECT rowid, updated_at, is_favorite, is_daily, folder_id, tags, properties FROM documents WHERE {} "
      "ORDER BY updated_at DESC",
      where);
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
  const bool reads_properties = !query.properties.empty();
  struct Passed {
    std::int64_t rowid;
    std::string updated_at;
  };
  std::vector<Passed> passed;
  std::vector<std::string> lowered_tags;
  std::vector<std::string_view> tag_views;
  OV_CHECK(conn.each_row_while(filter_walk_statement(query), {}, [&](const db::Row& row) -> db::StorageResult<bool> {
    OV_TRY(const std::string_view updated_at, row.text_view(1));
    if (passed.size() >= MAX_SEARCH_HITS && updated_at < passed[MAX_SEARCH_HITS - 1].updated_at) return false;
    OV_TRY(const std::int64_t rowid, row.int64(0));
    OV_TRY(const bool is_favorite, row.flag(2));
    OV_TRY(const bool is_daily, row.flag(3));
    OV_TRY(const auto folder_id, row.optional_text(4));
    if (!matches_search_filters(NoteFlags{is_favorite, is_daily, folder_id ? &*folder_id : nullptr}, query,
                                folder_paths)) {
      return true;
    }
    OV_TRY(const std::string_view tags, row.text_view(5));
    if (!may_carry_tags(tags, query.tags)) return true;
    lowered_tags.clear();
    for (const std::string& tag : db::string_list_or_empty(tags)) lowered_tags.push_back(text::lower_case(tag));
    tag_views.assign(lowered_tags.begin(), lowered_tags.end());
    json::Value properties = json::Object{};
    if (reads_properties) {
      OV_TRY(const auto stored, row.optional_text_view(6));
      if (stored) properties = db::json_value_or(*stored, json::Object{});
    }
    const NoteBody no_body{std::span<const std::string_view>()};
    if (passes_note_tests(query, LoweredNote{"", tag_views, "", no_body, properties})) {
      passed.push_back(Passed{rowid, std::string(updated_at)});
    }
    return true;
  }));
  // Back in the notes query's order, so that the ranking keeps equal times
  // as the whole computation does.
  std::ranges::sort(passed, {}, &Passed::rowid);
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

// The search through the index, in one read transaction that finds the
// index current: a commit elsewhere after the refresh cannot part the two.
// None when it is not current after all, or cannot look the words up.
db::StorageResult<std::optional<std::vector<SearchHit>>> search_current_index(
    db::Connection& conn, const SearchQuery& query, const std::vector<std::size_t>& indexable) {
  OV_TRY(auto transaction, db::Transaction::begin(conn));
  OV_TRY(const PendingNotes pending, pending_notes(conn));
  if (pending.stored > 0) return std::optional<std::vector<SearchHit>>();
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
    // statement would take differently, or an index not current (still
    // being made, or holding a note that could not be read) goes the plain
    // way, which then answers what it answers.
    const std::vector<std::size_t> indexable = indexable_words(query);
    if (!indexable.empty() && like_statement_takes_words(query.words) &&
        database.attached<TextIndex>(conn).refresh(conn)) {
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

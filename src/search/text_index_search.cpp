#include "search/text_index_search.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <optional>
#include <queue>

#include "base/format.h"
#include "base/try.h"
#include "database/core/json_columns.h"
#include "database/note_records.h"
#include "search/like_patterns.h"
#include "search/note_search.h"
#include "search/property_text.h"
#include "search/search_ranking.h"
#include "search/search_scoring.h"
#include "search/text_index_store.h"
#include "text/lower_case.h"

namespace search {
namespace {

// What the index tells of a note that holds the words: its row in the
// index and the most it could score. Its record is read only once the
// search gets to it.
struct Candidate {
  std::int64_t index_rowid = 0;
  double bound = 0;
  bool head_holds_one = false;  // the bound needs the record's texts
  std::size_t record = 0;       // in the records read, once `read`
  bool read = false;
  bool dropped = false;  // trashed, or failing the filters
};

// What the order and the filters read of a candidate's note record; the
// texts the bound reads (title, tags and properties, as stored) only for a
// note whose head holds a word.
struct CandidateRecord {
  std::int64_t rowid = 0;  // in `documents`
  std::string updated_at;
  bool is_favorite = false;
  bool is_daily = false;
  std::optional<std::string> folder_id;
  std::string title;
  std::string tags;
  std::optional<std::string> properties;
};

// Rank order of the answer: higher score, then the greater `updated_at`,
// then the lower rowid (the order of the plain search's note list).
struct RankKey {
  double score;
  std::string_view updated_at;
  std::int64_t rowid;
  bool operator<(const RankKey& o) const {  // ranks before
    if (score != o.score) return score > o.score;
    if (updated_at != o.updated_at) return updated_at > o.updated_at;
    return rowid < o.rowid;
  }
};

// The counts `search_text_counts` answers, into `counts` (kept between rows).
void parse_counts(std::string_view text, std::vector<int>& counts) {
  counts.clear();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view number = text.substr(0, comma);
    int value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    counts.push_back(value);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
}

// Every note the index names for the words, with its bound where the counts
// alone give it: when the head holds none of the words (so they score
// nothing there) and every word was looked up.
db::StorageResult<std::vector<Candidate>> match_candidates(db::Connection& conn, const SearchQuery& query,
                                                           const std::vector<std::size_t>& indexable) {
  const std::string expression = match_expression(query, indexable);
  const bool every_word_indexed = indexable.size() == query.words.size();
  std::vector<Candidate> candidates;
  std::vector<int> counts;  // per indexable word: in the head, in the body
  std::vector<std::optional<int>> occurrences(query.words.size());
  const db::Params params{std::string_view(expression), std::int64_t{MAX_SCORED_BODY_OCCURRENCES}};
  OV_CHECK(conn.each_row(
      "SELECT rowid, search_text_counts(search_text, ?2) FROM search_text WHERE search_text MATCH ?1", params,
      [&](const db::Row& row) -> db::StorageResult<void> {
        Candidate c;
        OV_TRY(c.index_rowid, row.int64(0));
        OV_TRY(const std::string_view text, row.text_view(1));
        parse_counts(text, counts);
        std::ranges::fill(occurrences, std::nullopt);
        for (std::size_t k = 0; k < indexable.size() && 2 * k + 1 < counts.size(); ++k) {
          c.head_holds_one = c.head_holds_one || counts[2 * k] > 0;
          occurrences[indexable[k]] = counts[2 * k + 1];
        }
        c.head_holds_one = c.head_holds_one || !every_word_indexed;
        // With the head's texts empty, the bound counts the body alone; a
        // note whose head holds a word gets its bound once its record is read.
        c.bound = score_upper_bound(query, "", {}, "", occurrences);
        candidates.push_back(c);
        return {};
      }));
  return candidates;
}

// The candidates' records, read as the search gets to them.
class CandidateRecords {
 public:
  CandidateRecords(const SearchQuery& query, const FolderPaths& folder_paths)
      : query_(query), folder_paths_(folder_paths) {}

  // Reads the record of `c` unless it was read; drops a trashed note and
  // one that fails the filters.
  db::StorageResult<void> read(db::Connection& conn, Candidate& c) {
    if (c.read) return {};
    const bool with_texts = c.head_holds_one;
    OV_TRY(auto record,
           conn.query_optional(
               "SELECT d.rowid, d.updated_at, d.is_favorite, d.is_daily, d.folder_id, d.title, d.tags, d.properties "
               "FROM search_text_notes n JOIN documents d ON d.rowid = n.note_rowid AND d.id = n.document_id "
               "WHERE n.rowid = ?1 AND d.deleted_at IS NULL",
               {c.index_rowid}, [&](const db::Row& row) -> db::StorageResult<CandidateRecord> {
                 CandidateRecord r;
                 OV_TRY(r.rowid, row.int64(0));
                 OV_TRY(r.updated_at, row.text(1));
                 OV_TRY(r.is_favorite, row.flag(2));
                 OV_TRY(r.is_daily, row.flag(3));
                 OV_TRY(r.folder_id, row.optional_text(4));
                 if (with_texts) {
                   OV_TRY(r.title, row.text(5));
                   OV_TRY(r.tags, row.text(6));
                   OV_TRY(r.properties, row.optional_text(7));
                 }
                 return r;
               }));
    c.read = true;
    const NoteFlags flags{record && record->is_favorite, record && record->is_daily,
                          record && record->folder_id ? &*record->folder_id : nullptr};
    if (!record || !matches_search_filters(flags, query_, folder_paths_)) {
      c.dropped = true;
      return {};
    }
    c.record = records_.size();
    records_.push_back(std::move(*record));
    return {};
  }

  const CandidateRecord& of(const Candidate& c) const { return records_[c.record]; }

 private:
  const SearchQuery& query_;
  const FolderPaths& folder_paths_;
  std::deque<CandidateRecord> records_;  // stays in place: rank keys view its texts
};

// The bound of a candidate whose head holds a word: the record's texts
// lower-cased as the scoring does, the body's counts kept.
double bound_with_head(const SearchQuery& query, const CandidateRecord& r, double body_bound) {
  const std::string title = text::lower_case(r.title);
  std::vector<std::string> tags;
  for (const std::string& tag : db::string_list_or_empty(r.tags)) tags.push_back(text::lower_case(tag));
  const std::vector<std::string_view> tag_views(tags.begin(), tags.end());
  const json::Value properties =
      r.properties ? db::json_value_or(*r.properties, json::Object{}) : json::Value(json::Object{});
  const std::vector<std::optional<int>> no_body(query.words.size(), 0);
  return body_bound + score_upper_bound(query, title, tag_views, lowered_property_text(properties), no_body);
}

db::StorageResult<db::Document> read_note(db::Connection& conn, std::int64_t rowid) {
  return conn.query_one(ov::format("SELECT {} FROM documents WHERE rowid = ?1", db::DOCUMENT_COLUMNS), {rowid},
                        db::map_document_row);
}

// The note's body as the plain search makes it: its blocks that hold a word
// by the store's LIKE, in rowid order, joined by line feeds; else its content.
class BodyReader {
 public:
  explicit BodyReader(const SearchQuery& query)
      : sql_(blocks_holding_words_statement("document_id = ?1", query.words.size(), 2) + " ORDER BY rowid") {
    params_.emplace_back(nullptr);
    patterns_ = like_patterns_for_terms(query.words);
    for (const std::string& p : patterns_) params_.emplace_back(std::string_view(p));
  }
  db::StorageResult<std::string> body(db::Connection& conn, const db::Document& note) {
    params_[0] = std::string_view(note.id);
    std::string body;
    bool any = false;
    OV_CHECK(conn.each_row(sql_, params_, [&](const db::Row& row) -> db::StorageResult<void> {
      OV_TRY(const std::string_view content, row.text_view(1));
      if (any) body.push_back('\n');
      body += content;
      any = true;
      return {};
    }));
    return any ? body : note.content;
  }

 private:
  std::string sql_;
  std::vector<std::string> patterns_;
  db::Params params_;
};

}  // namespace

db::StorageResult<std::vector<SearchHit>> search_through_text_index(db::Connection& conn, const SearchQuery& query,
                                                               const std::vector<std::size_t>& indexable) {
  OV_TRY(auto candidates, match_candidates(conn, query, indexable));
  OV_TRY(const FolderPaths folder_paths, query.folder ? load_folder_paths(conn) : FolderPaths{});
  CandidateRecords records(query, folder_paths);
  // A note whose head holds a word needs its record's texts for its bound.
  for (Candidate& c : candidates) {
    if (!c.head_holds_one) continue;
    OV_CHECK(records.read(conn, c));
    if (!c.dropped) c.bound = bound_with_head(query, records.of(c), c.bound);
  }
  std::vector<std::size_t> order;
  order.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!candidates[i].dropped) order.push_back(i);
  }
  std::ranges::sort(order, [&](std::size_t a, std::size_t b) { return candidates[a].bound > candidates[b].bound; });

  struct Hit {
    RankKey key;
    SearchHit hit;
  };
  std::vector<Hit> hits;
  // The hits' keys, the one ranking last on top, while there are 100.
  std::priority_queue<RankKey> last;
  BodyReader reader(query);
  const auto bound_key = [&](const Candidate& c) {
    const CandidateRecord& r = records.of(c);
    return RankKey{c.bound, r.updated_at, r.rowid};
  };
  // The candidates best bound first, those of one bound in rank order (which
  // needs their records), until no unchecked one could rank before the
  // 100th hit: a bound below its score ends it without reading the records
  // of that bound.
  std::vector<std::size_t> level;
  for (std::size_t at = 0; at < order.size();) {
    const double bound = candidates[order[at]].bound;
    std::size_t end = at;
    while (end < order.size() && candidates[order[end]].bound == bound) ++end;
    if (last.size() == MAX_SEARCH_HITS && last.top().score > bound) break;
    level.clear();
    for (std::size_t k = at; k < end; ++k) {
      Candidate& c = candidates[order[k]];
      OV_CHECK(records.read(conn, c));
      if (!c.dropped) level.push_back(order[k]);
    }
    std::ranges::sort(level, [&](std::size_t a, std::size_t b) {
      return bound_key(candidates[a]) < bound_key(candidates[b]);
    });
    bool done = false;
    for (const std::size_t i : level) {
      const Candidate& c = candidates[i];
      const RankKey best = bound_key(c);
      if (last.size() == MAX_SEARCH_HITS && last.top() < best) {
        done = true;
        break;
      }
      OV_TRY(const db::Document note, read_note(conn, best.rowid));
      OV_TRY(const std::string body, reader.body(conn, note));
      const auto score = score_search_candidate(query, note.title, note.tags, note.properties, body);
      if (!score) continue;
      // The rank key's text lives in the candidate's record, as long as the hits.
      const RankKey key{*score, best.updated_at, best.rowid};
      // One ranking after 100 hits already found is never answered: no snippet for it.
      if (last.size() == MAX_SEARCH_HITS && !(key < last.top())) continue;
      hits.push_back(Hit{key, make_search_hit(note, *score, body, query.words)});
      last.push(key);
      if (last.size() > MAX_SEARCH_HITS) last.pop();
    }
    if (done) break;
    at = end;
  }
  std::ranges::sort(hits, [](const Hit& a, const Hit& b) { return a.key < b.key; });
  if (hits.size() > MAX_SEARCH_HITS) hits.resize(MAX_SEARCH_HITS);
  std::vector<SearchHit> answer;
  answer.reserve(hits.size());
  for (Hit& h : hits) answer.push_back(std::move(h.hit));
  return answer;
}

}  // namespace search

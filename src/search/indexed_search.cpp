#include "search/indexed_search.h"

#include <algorithm>
#include <charconv>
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

// What the bound of a candidate reads: its record less its content, its
// dates of creation and trashing, template and aliases.
struct Candidate {
  std::int64_t rowid = 0;
  std::string title;
  std::string tags;  // as stored
  std::optional<std::string> properties;  // as stored
  std::string updated_at;
  bool is_favorite = false;
  bool is_daily = false;
  std::optional<std::string> folder_id;
  std::vector<int> counts;  // per indexable word: in the head, in the body
  double bound = 0;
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

std::vector<int> parse_counts(std::string_view text) {
  std::vector<int> counts;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view number = text.substr(0, comma);
    int value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    counts.push_back(value);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return counts;
}

db::StorageResult<std::vector<Candidate>> load_candidates(db::Connection& conn, const SearchQuery& query,
                                                          const std::vector<std::size_t>& indexable) {
  const std::string expression = match_expression(query, indexable);
  // The columns read as the note record reads them.
  OV_TRY(auto candidates,
         conn.query("SELECT d.rowid, d.title, d.tags, d.properties, d.updated_at, d.is_favorite, d.is_daily, "
                    "d.folder_id, search_text_counts(search_text) FROM search_text "
                    "JOIN search_text_notes n ON n.rowid = search_text.rowid "
                    "JOIN documents d ON d.rowid = n.note_rowid AND d.id = n.document_id "
                    "WHERE search_text MATCH ?1 AND d.deleted_at IS NULL",
                    {std::string_view(expression)}, [](const db::Row& row) -> db::StorageResult<Candidate> {
                      Candidate c;
                      OV_TRY(c.rowid, row.int64(0));
                      OV_TRY(c.title, row.text(1));
                      OV_TRY(c.tags, row.text(2));
                      OV_TRY(c.properties, row.optional_text(3));
                      OV_TRY(c.updated_at, row.text(4));
                      OV_TRY(c.is_favorite, row.flag(5));
                      OV_TRY(c.is_daily, row.flag(6));
                      OV_TRY(c.folder_id, row.optional_text(7));
                      OV_TRY(const std::string_view counts, row.text_view(8));
                      c.counts = parse_counts(counts);
                      return c;
                    }));
  std::ranges::sort(candidates, {}, &Candidate::rowid);
  return candidates;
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

db::StorageResult<std::vector<SearchHit>> search_through_index(db::Connection& conn, const SearchQuery& query,
                                                               const std::vector<std::size_t>& indexable) {
  OV_TRY(auto candidates, load_candidates(conn, query, indexable));
  OV_TRY(const FolderPaths folder_paths, query.folder ? load_folder_paths(conn) : FolderPaths{});

  // The bound of each candidate that passes the filters. A word the head
  // (title, tags, property text) does not hold scores nothing there, so the
  // record's texts are read only for a note whose head holds one.
  std::vector<std::size_t> order;
  std::vector<std::optional<int>> occurrences(query.words.size());
  const bool every_word_indexed = indexable.size() == query.words.size();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    Candidate& c = candidates[i];
    const NoteFlags flags{c.is_favorite, c.is_daily, c.folder_id ? &*c.folder_id : nullptr};
    if (!matches_search_filters(flags, query, folder_paths)) continue;
    std::ranges::fill(occurrences, std::nullopt);
    bool head_holds_one = false;
    for (std::size_t k = 0; k < indexable.size() && 2 * k + 1 < c.counts.size(); ++k) {
      head_holds_one = head_holds_one || c.counts[2 * k] > 0;
      occurrences[indexable[k]] = c.counts[2 * k + 1];
    }
    if (every_word_indexed && !head_holds_one) {
      c.bound = score_upper_bound(query, "", {}, "", occurrences);
    } else {
      // The texts as the note record reads them, lower-cased as the scoring does.
      const std::string title = text::lower_case(c.title);
      std::vector<std::string> tags;
      for (const std::string& tag : db::string_list_or_empty(c.tags)) tags.push_back(text::lower_case(tag));
      const std::vector<std::string_view> tag_views(tags.begin(), tags.end());
      const json::Value properties =
          c.properties ? db::json_value_or(*c.properties, json::Object{}) : json::Value(json::Object{});
      c.bound = score_upper_bound(query, title, tag_views, lowered_property_text(properties), occurrences);
    }
    order.push_back(i);
  }
  const auto bound_key = [&](std::size_t i) {
    return RankKey{candidates[i].bound, candidates[i].updated_at, candidates[i].rowid};
  };
  std::ranges::sort(order, [&](std::size_t a, std::size_t b) { return bound_key(a) < bound_key(b); });

  struct Hit {
    RankKey key;
    SearchHit hit;
  };
  std::vector<Hit> hits;
  // The hits' keys, the one ranking last on top, while there are 100.
  std::priority_queue<RankKey> last;
  BodyReader reader(query);
  for (const std::size_t i : order) {
    if (last.size() == MAX_SEARCH_HITS && last.top() < bound_key(i)) break;
    const Candidate& c = candidates[i];
    OV_TRY(const db::Document note, read_note(conn, c.rowid));
    OV_TRY(const std::string body, reader.body(conn, note));
    const auto score = score_search_candidate(query, note.title, note.tags, note.properties, body);
    if (!score) continue;
    // The rank key's text lives in the candidate, as long as the hits.
    const RankKey key{*score, c.updated_at, c.rowid};
    hits.push_back(Hit{key, make_search_hit(note, *score, body, query.words)});
    last.push(key);
    if (last.size() > MAX_SEARCH_HITS) last.pop();
  }
  std::ranges::sort(hits, [](const Hit& a, const Hit& b) { return a.key < b.key; });
  if (hits.size() > MAX_SEARCH_HITS) hits.resize(MAX_SEARCH_HITS);
  std::vector<SearchHit> answer;
  answer.reserve(hits.size());
  for (Hit& h : hits) answer.push_back(std::move(h.hit));
  return answer;
}

}  // namespace search

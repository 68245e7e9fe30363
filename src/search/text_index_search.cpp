#include "search/text_index_search.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <functional>
#include <optional>
#include <queue>
#include <string>

#include "base/format.h"
#include "base/try.h"
#include "database/core/json_columns.h"
#include "database/note_records.h"
#include "search/filter_walk.h"
#include "search/like_patterns.h"
#include "search/text_find.h"
#include "search/note_search.h"
#include "search/property_text.h"
#include "search/search_ranking.h"
#include "search/search_scoring.h"
#include "search/text_index_store.h"
#include "search/text_index_word_places.h"
#include "text/lower_case.h"
#include "text/utf8.h"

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
  std::string id;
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

// How many indexed notes, the first by their row in the index, tell whether
// half the notes hold an excluded phrase.
constexpr std::int64_t kNotesSampledForExcluded = 2000;

// Whether at least half the indexed notes hold one of the excluded phrases,
// judged on a sample: the first notes by their row in the index. Only then
// does testing every candidate's body within the match pay for itself: a
// note dropped there is one the search need not read, and the search reads
// only candidates until it has its hits, so with fewer notes holding them
// most of those it reads are hits anyway, while the test costs a little for
// every candidate. Either way the answer is the same; the sample keeps the
// choice from costing a pass over a word most notes hold.
db::StorageResult<bool> held_by_half_the_notes(db::Connection& conn,
                                               const std::vector<std::vector<std::string>>& excluded) {
  WordLookup any;
  any.kind = WordLookup::Kind::AnyOf;
  for (const std::vector<std::string>& phrases : excluded) {
    any.phrases.insert(any.phrases.end(), phrases.begin(), phrases.end());
  }
  const std::string expression = match_expression(std::span(&any, 1), {});
  std::int64_t sampled = 0, last_rowid = 0;
  OV_CHECK(conn.each_row(
      "SELECT count(*), coalesce(max(rowid), 0) FROM (SELECT rowid FROM search_text_notes ORDER BY rowid LIMIT ?1)",
      {kNotesSampledForExcluded}, [&](const db::Row& row) -> db::StorageResult<void> {
        OV_TRY(sampled, row.int64(0));
        OV_TRY(last_rowid, row.int64(1));
        return {};
      }));
  if (sampled == 0) return false;
  OV_TRY(const std::int64_t holding,
         conn.query_one("SELECT count(*) FROM search_text WHERE search_text MATCH ?1 AND rowid <= ?2",
                        {std::string_view(expression), last_rowid}, [](const db::Row& row) { return row.int64(0); }));
  return 2 * holding >= sampled;
}

// Every note the index names for the words, with its bound where the counts
// alone give it: when the head holds none of the words (so they score
// nothing there) and every word was looked up. A note whose head holds a
// word to exclude is never named: that word is in its texts; nor is one
// whose body, as the search forms it, holds such a word by the index's
// places; nor one where the index finds no place of a word. None when the
// index can look up none of the words.
// The query's words the index looks up, each with its lookup, whose phrases
// follow one another in the match.
struct Lookups {
  std::vector<std::size_t> looked_up;  // places in the query's words
  std::vector<WordLookup> required;
  bool none_holds = false;  // a word no note holds
};

// None when the index looks up none of the words.
db::StorageResult<std::optional<Lookups>> look_up_words(db::Connection& conn, const SearchQuery& query,
                                                        const std::vector<std::size_t>& indexable) {
  Lookups lookups;
  for (const std::size_t i : indexable) {
    OV_TRY(auto lookup, index_lookup(conn, query.words[i]));
    if (!lookup) continue;
    if (lookup->phrases.empty()) lookups.none_holds = true;
    lookups.looked_up.push_back(i);
    lookups.required.push_back(std::move(*lookup));
  }
  if (lookups.required.empty()) return std::optional<Lookups>();
  return std::optional<Lookups>(std::move(lookups));
}

// How many notes the index names for the words, counted up to `most`.
db::StorageResult<std::int64_t> matched_up_to(db::Connection& conn, const Lookups& lookups, std::int64_t most) {
  const std::string expression = match_expression(lookups.required, {});
  return conn.query_one("SELECT count(*) FROM (SELECT 1 FROM search_text WHERE search_text MATCH ?1 LIMIT ?2)",
                        {std::string_view(expression), most}, [](const db::Row& row) { return row.int64(0); });
}

db::StorageResult<std::vector<Candidate>> match_candidates(db::Connection& conn, const SearchQuery& query,
                                                           const Lookups& lookups) {
  const std::vector<std::size_t>& looked_up = lookups.looked_up;
  const std::vector<WordLookup>& required = lookups.required;
  std::vector<std::vector<std::string>> excluded;
  std::size_t excluded_count = 0;
  for (const std::string& word : query.excluded_words) {
    OV_TRY(auto phrases, excluded_phrases(conn, word));
    if (!phrases) continue;
    excluded_count += phrases->size();
    excluded.push_back(std::move(*phrases));
  }
  const bool every_word_indexed = looked_up.size() == query.words.size();
  const bool every_word_whole = std::ranges::all_of(required, &WordLookup::whole);
  // With every word looked up whole, the places of the words and of the
  // excluded ones tell, for a note whose body parts the index keeps, which
  // blocks the LIKE statement picks and whether one of them (or the content,
  // when none is picked) holds an excluded word: such a note is no
  // candidate, and neither its record nor its blocks are read. Asked when
  // many notes hold an excluded word.
  bool body_tested = every_word_indexed && every_word_whole && excluded_count > 0;
  if (body_tested) {
    OV_TRY(body_tested, held_by_half_the_notes(conn, excluded));
  }
  const std::string expression = match_expression(required, excluded, body_tested);
  // The words as the functions on the rows are told them: the required ones,
  // then the excluded phrases that follow them in the match.
  std::vector<WordLayout> words;
  int phrase = 0;
  for (const WordLookup& lookup : required) {
    words.push_back(layout_of(lookup, phrase));
    phrase += static_cast<int>(lookup.phrases.size());
  }
  const std::string counted = encode_layouts(words);
  for (std::size_t p = 0; p < excluded_count; ++p)
    words.push_back(WordLayout{WordLayout::Kind::Excluded, 0, {phrase++}});
  const std::string layout = encode_layouts(words);
  std::vector<Candidate> candidates;
  std::vector<int> counts;  // per word: in the head, in the body
  std::vector<std::optional<int>> occurrences(query.words.size());
  db::Params params{std::string_view(expression), std::int64_t{MAX_SCORED_BODY_OCCURRENCES}, std::string_view(counted)};
  if (body_tested) params.emplace_back(std::string_view(layout));
  OV_CHECK(conn.each_row(
      // The body's test is a condition of the statement, so that the counts
      // are made only for the rows it keeps.
      body_tested ? "SELECT search_text.rowid, search_text_counts(search_text, ?2, ?3) "
                    "FROM search_text CROSS JOIN search_text_notes n ON n.rowid = search_text.rowid "
                    "WHERE search_text MATCH ?1 AND search_text_body_holds(search_text, ?4, n.body_parts) = 0"
                  : "SELECT rowid, search_text_counts(search_text, ?2, ?3) FROM search_text WHERE search_text MATCH ?1",
      params, [&](const db::Row& row) -> db::StorageResult<void> {
        Candidate c;
        OV_TRY(c.index_rowid, row.int64(0));
        OV_TRY(const std::string_view text, row.text_view(1));
        parse_counts(text, counts);
        std::ranges::fill(occurrences, std::nullopt);
        for (std::size_t k = 0; k < required.size(); ++k) {
          const int head = 2 * k + 1 < counts.size() ? counts[2 * k] : 0;
          const int body = 2 * k + 1 < counts.size() ? counts[2 * k + 1] : 0;
          // A row holding every trigram of a word but never in its order
          // does not hold the word.
          if (head == 0 && body == 0) return {};
          c.head_holds_one = c.head_holds_one || head > 0;
          occurrences[looked_up[k]] = body;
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
  // With `some_listed`, a candidate listed to be indexed again is dropped:
  // the index holds it as it was, and the search reads it itself.
  CandidateRecords(const SearchQuery& query, const FolderPaths& folder_paths, bool some_listed)
      : query_(query),
        folder_paths_(folder_paths),
        sql_(std::string("SELECT d.rowid, d.updated_at, d.is_favorite, d.is_daily, d.folder_id, d.title, d.tags, "
                         "d.properties, d.id "
                         "FROM search_text_notes n JOIN documents d ON d.rowid = n.note_rowid AND d.id = n.document_id "
                         "WHERE n.rowid = ?1 AND d.deleted_at IS NULL") +
             (some_listed ? " AND NOT EXISTS (SELECT 1 FROM search_text_pending p WHERE p.document_id = n.document_id)"
                          : "")) {}

  // Reads the record of `c` unless it was read; drops a trashed note and
  // one that fails the filters.
  db::StorageResult<void> read(db::Connection& conn, Candidate& c) {
    if (c.read) return {};
    const bool with_texts = c.head_holds_one;
    OV_TRY(auto record,
           conn.query_optional(sql_, {c.index_rowid}, [&](const db::Row& row) -> db::StorageResult<CandidateRecord> {
             CandidateRecord r;
             OV_TRY(r.rowid, row.int64(0));
             OV_TRY(r.updated_at, row.text(1));
             OV_TRY(r.is_favorite, row.flag(2));
             OV_TRY(r.is_daily, row.flag(3));
             OV_TRY(r.folder_id, row.optional_text(4));
             OV_TRY(r.id, row.text(8));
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
  std::string sql_;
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
  explicit BodyReader(const SearchQuery& query) : blocks_("document_id = ?1", query.words, 2) {
    sql_ = blocks_.statement() + " ORDER BY rowid";
    params_.emplace_back(nullptr);
    for (const std::string& p : blocks_.patterns()) params_.emplace_back(std::string_view(p));
  }
  // The blocks joined; none when no block holds a word (the body is then
  // the note's content).
  db::StorageResult<std::optional<std::string>> matching_blocks(db::Connection& conn, std::string_view note_id) {
    params_[0] = note_id;
    std::string body;
    bool any = false;
    OV_CHECK(conn.each_row(sql_, params_, [&](const db::Row& row) -> db::StorageResult<void> {
      OV_TRY(const std::string_view content, row.text_view(1));
      if (!blocks_.picks(content)) return {};
      if (any) body.push_back('\n');
      body += content;
      any = true;
      return {};
    }));
    return any ? std::optional<std::string>(std::move(body)) : std::nullopt;
  }

 private:
  BlocksHoldingWords blocks_;
  std::string sql_;
  db::Params params_;
};

bool holds_any(std::string_view text, const std::vector<std::string>& words) {
  return std::ranges::any_of(words, [&](const std::string& word) { return holds_text(text, word); });
}

char ascii_folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the text as stored holds one of the words that are all ASCII, its
// letters in either case. Lower-casing maps each ASCII character alone, to
// ASCII, so such a run is the word in the lower-cased text too: the text
// need not be lower-cased to find it.
bool holds_any_ascii_word(std::string_view text, const std::vector<std::string>& words) {
  const auto hash = [](char c) { return std::hash<char>{}(ascii_folded(c)); };
  const auto equal = [](char a, char b) { return ascii_folded(a) == ascii_folded(b); };
  return std::ranges::any_of(words, [&](const std::string& word) {
    if (std::ranges::any_of(word, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) return false;
    const std::boyer_moore_horspool_searcher searcher(word.begin(), word.end(), hash, equal);
    return std::search(text.begin(), text.end(), searcher) != text.end();
  });
}

// A note read and scored costs about as much as this many rows of the
// index's match with their counts.
constexpr std::size_t kMatchedRowsPerNoteRead = 10;
// With more notes than this listed to be indexed again, the search goes the
// plain way until the background has worked the list down.
constexpr std::size_t kMostListedNotesRead = 4096;

// Notes read and scored whole, as the plain search scores them (their
// blocks picked by the same statement): those that pass, in the order of
// `rowids`.
struct ScoredRead {
  db::Document note;
  std::string body;
  double score = 0;
  std::int64_t rowid = 0;
};
db::StorageResult<std::vector<ScoredRead>> read_and_score(db::Connection& conn, const SearchQuery& query,
                                                          const FolderPaths& folder_paths, BodyReader& reader,
                                                          const std::vector<std::int64_t>& rowids) {
  std::vector<ScoredRead> read;
  for (const std::int64_t rowid : rowids) {
    OV_TRY(db::Document note, read_note(conn, rowid));
    if (!matches_search_filters(note, query, folder_paths)) continue;
    OV_TRY(std::optional<std::string> blocks, reader.matching_blocks(conn, note.id));
    std::string body = blocks ? std::move(*blocks) : note.content;
    const auto score = score_search_candidate(query, note.title, note.tags, note.properties, body);
    if (score) read.push_back(ScoredRead{std::move(note), std::move(body), *score, rowid});
  }
  return read;
}

// The search over the notes that passed the filters alone, in the order of
// the plain search's note list.
db::StorageResult<std::vector<SearchHit>> search_passing_notes(db::Connection& conn, const SearchQuery& query,
                                                               const FolderPaths& folder_paths,
                                                               const std::vector<PassingNote>& passing) {
  std::vector<std::int64_t> rowids;
  rowids.reserve(passing.size());
  for (const PassingNote& p : passing) rowids.push_back(p.rowid);
  std::ranges::sort(rowids);
  BodyReader reader(query);
  OV_TRY(const std::vector<ScoredRead> read, read_and_score(conn, query, folder_paths, reader, rowids));
  std::vector<ScoredNote> scored;
  scored.reserve(read.size());
  for (std::size_t i = 0; i < read.size(); ++i) scored.push_back(ScoredNote{read[i].score, read[i].note.updated_at, i});
  keep_best_hits(scored);
  std::vector<SearchHit> hits;
  hits.reserve(scored.size());
  for (const ScoredNote& s : scored) {
    hits.push_back(make_search_hit(read[s.note].note, s.score, read[s.note].body, query.words));
  }
  return hits;
}

// The live notes listed to be indexed again (the index holds them as they
// were, or not at all), by rowid; none when more than `most` are listed.
db::StorageResult<std::optional<std::vector<std::int64_t>>> listed_notes(db::Connection& conn, std::size_t most) {
  using Listed = std::optional<std::vector<std::int64_t>>;
  // The list first (it is short, and mostly empty), each note then found by
  // its id.
  OV_TRY(std::vector<std::int64_t> rowids,
         conn.query("SELECT d.rowid FROM search_text_pending p CROSS JOIN documents d ON d.id = p.document_id "
                    "WHERE d.deleted_at IS NULL LIMIT ?1",
                    {static_cast<std::int64_t>(most + 1)}, [](const db::Row& row) { return row.int64(0); }));
  if (rowids.size() > most) return Listed();
  std::ranges::sort(rowids);
  return Listed(std::move(rowids));
}

}  // namespace

db::StorageResult<std::optional<std::vector<SearchHit>>> search_through_text_index(
    db::Connection& conn, const SearchQuery& query, const std::vector<std::size_t>& indexable) {
  using Answer = std::optional<std::vector<SearchHit>>;
  OV_TRY(const auto lookups, look_up_words(conn, query, indexable));
  if (!lookups) return Answer();
  if (lookups->none_holds) return Answer(std::vector<SearchHit>{});
  OV_TRY(const auto listed, listed_notes(conn, kMostListedNotesRead));
  if (!listed) return Answer();
  OV_TRY(const FolderPaths folder_paths, query.folder ? load_folder_paths(conn) : FolderPaths{});
  // The work in the order of its cost: when the filters pass far fewer notes
  // than the index names for the words, those notes are read and scored
  // alone, and the index's match is never walked.
  if (has_note_filters(query)) {
    OV_TRY(std::vector<PassingNote> passing, notes_passing_filters(conn, query, folder_paths, std::nullopt));
    const auto reads = static_cast<std::int64_t>(kMatchedRowsPerNoteRead * passing.size());
    OV_TRY(const std::int64_t matched, matched_up_to(conn, *lookups, reads + 1));
    if (matched > reads) {
      OV_TRY(auto hits, search_passing_notes(conn, query, folder_paths, passing));
      return Answer(std::move(hits));
    }
  }
  OV_TRY(std::vector<Candidate> candidates, match_candidates(conn, query, *lookups));
  CandidateRecords records(query, folder_paths, !listed->empty());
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
  const auto add_hit = [&](const RankKey& key, const db::Document& note, std::string_view body) {
    // One ranking after 100 hits already found is never answered: no snippet for it.
    if (last.size() == MAX_SEARCH_HITS && !(key < last.top())) return;
    hits.push_back(Hit{key, make_search_hit(note, key.score, body, query.words)});
    last.push(key);
    if (last.size() > MAX_SEARCH_HITS) last.pop();
  };
  // The listed notes, which the index names as they were (its candidates
  // among them are dropped when read), are read and scored first; their
  // keys' texts live here, as long as the hits.
  OV_TRY(const std::vector<ScoredRead> listed_read, read_and_score(conn, query, folder_paths, reader, *listed));
  for (const ScoredRead& r : listed_read) add_hit(RankKey{r.score, r.note.updated_at, r.rowid}, r.note, r.body);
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
    std::ranges::sort(
        level, [&](std::size_t a, std::size_t b) { return bound_key(candidates[a]) < bound_key(candidates[b]); });
    bool done = false;
    for (const std::size_t i : level) {
      const Candidate& c = candidates[i];
      const RankKey best = bound_key(c);
      if (last.size() == MAX_SEARCH_HITS && last.top() < best) {
        done = true;
        break;
      }
      // With words to exclude, the blocks are read and tested first: a query
      // that excludes a common word drops most notes for their blocks, and
      // those need not be read whole.
      OV_TRY(std::optional<std::string> blocks, reader.matching_blocks(conn, records.of(c).id));
      std::optional<std::string> lowered_body;
      if (blocks && !query.excluded_words.empty()) {
        if (holds_any_ascii_word(*blocks, query.excluded_words)) continue;
        lowered_body = text::lower_case(*blocks);
        if (holds_any(*lowered_body, query.excluded_words)) continue;
      }
      OV_TRY(const db::Document note, read_note(conn, best.rowid));
      const std::string body = blocks ? std::move(*blocks) : note.content;
      if (!lowered_body) lowered_body = text::lower_case(body);
      const auto score = score_with_lowered_body(query, note.title, note.tags, note.properties, *lowered_body);
      if (!score) continue;
      // The rank key's text lives in the candidate's record, as long as the hits.
      add_hit(RankKey{*score, best.updated_at, best.rowid}, note, body);
    }
    if (done) break;
    at = end;
  }
  std::ranges::sort(hits, [](const Hit& a, const Hit& b) { return a.key < b.key; });
  if (hits.size() > MAX_SEARCH_HITS) hits.resize(MAX_SEARCH_HITS);
  std::vector<SearchHit> answer;
  answer.reserve(hits.size());
  for (Hit& h : hits) answer.push_back(std::move(h.hit));
  return std::optional<std::vector<SearchHit>>(std::move(answer));
}

}  // namespace search

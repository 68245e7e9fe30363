/*
 * Scores every chunk against a query, keeps the best one of each note and orders the first k
 * notes. rank_best_chunks answers just chunk positions with scores; read_ranked_titles can then
 * fetch the titles for them, and search_hits or ranked_notes turn positions and titles into
 * records. The positions have meaning only in the ChunkSet they were ranked from, so that same set
 * has to be passed to each later step.
 */
#include "semantic/ranking.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "database/database.h"
#include "database/note_titles.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace semantic {
namespace {

constexpr std::size_t kSnippetChars = 240;

// The order of scores: higher first, and a NaN below every number, so the
// sort always has a strict weak order.
bool ranks_above(float a, float b) { return !std::isnan(a) && (std::isnan(b) || a > b); }

}  // namespace

std::vector<RankedChunk> rank_best_chunks(const ChunkSet& chunks, std::span<const float> query, std::size_t k) {
  const std::vector<float> scores = chunks.scores(query);
  // One slot per note, indexed by note number; a slot stays empty until a chunk of that note is
  // met.
  std::vector<std::optional<RankedChunk>> per_note(chunks.note_ids().size());
  for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) {
    auto& entry = per_note[chunks.note_of(chunk)];
    // A later chunk must score strictly higher to take the slot: of 0.6, 0.8 and 0.8 the second
    // stays. A NaN met first gives way to any number.
    if (!entry || ranks_above(scores[chunk], entry->score)) entry = RankedChunk{chunk, scores[chunk]};
  }
  // Kept in note order; of equal scores the earlier note first, as a stable
  // sort of the notes would leave them. Only the first k are put in order.
  std::vector<std::pair<RankedChunk, std::size_t>> ranked;
  ranked.reserve(per_note.size());
  for (std::size_t note = 0; note < per_note.size(); ++note) {
    if (per_note[note]) ranked.emplace_back(*per_note[note], note);
  }
  // Equal scores, and two NaNs, fail both tests and are decided by note number. No two entries
  // tie, so the result is fixed even though partial_sort is not stable.
  const auto before = [](const auto& a, const auto& b) {
    if (ranks_above(a.first.score, b.first.score)) return true;
    if (ranks_above(b.first.score, a.first.score)) return false;
    return a.second < b.second;
  };
  // Without this bound, a k above the number of notes would put the middle iterator past the end.
  // A k of 0 gives an empty answer.
  const std::size_t kept = std::min(k, ranked.size());
  std::ranges::partial_sort(ranked, ranked.begin() + static_cast<std::ptrdiff_t>(kept), before);
  std::vector<RankedChunk> best;
  best.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) best.push_back(ranked[i].first);
  return best;
}

namespace {

const std::string& title_of(const std::string& document_id, const TitleMap& titles) {
  // Static because a reference to it is returned, which must stay valid after the call.
  static const std::string kUntitled = "Untitled";
  const auto it = titles.find(document_id);
  return it == titles.end() ? kUntitled : it->second;
}

template <class Make>
auto answer(const ChunkSet& chunks, std::span<const RankedChunk> ranked, const TitleMap& titles, Make make) {
  // The element type is whatever make returns, so one loop builds both kinds of record; inside
  // decltype the call is not carried out.
  std::vector<decltype(make(std::string(), std::string(), 0.0f, titles))> out;
  out.reserve(ranked.size());
  for (const RankedChunk& best : ranked) {
    out.push_back(make(chunks.note_ids()[chunks.note_of(best.chunk)], chunks.content(best.chunk), best.score, titles));
  }
  return out;
}

}  // namespace

SemanticHit make_search_hit(const std::string& document_id, const std::string& chunk, float score,
                            const TitleMap& titles) {
  // White space is collapsed before counting, so that long runs of it do not use up the 240
  // characters.
  std::string snippet = text::collapse_white_space(chunk);
  if (text::count_scalars(snippet) > kSnippetChars) {
    // The cut can fall just after a blank: 239 letters, a blank and more text give the 239 letters
    // and the ellipsis. The ellipsis is added on top of the 240. The kept part is copied into a
    // new string before snippet, which it is a view of, is assigned.
    snippet = std::string(text::trim_end(text::take_scalars(snippet, kSnippetChars))) + "…";
  }
  return {document_id, title_of(document_id, titles), std::move(snippet), score};
}

RankedNote make_ranked_note(const std::string& document_id, const std::string& chunk, float score,
                            const TitleMap& titles) {
  return {document_id, title_of(document_id, titles), chunk, score};
}

std::vector<std::string> ranked_note_ids(const ChunkSet& chunks, std::span<const RankedChunk> ranked) {
  std::vector<std::string> ids;
  ids.reserve(ranked.size());
  // rank_best_chunks picks one chunk per note, so its result gives each id once, best first.
  for (const RankedChunk& best : ranked) ids.push_back(chunks.note_ids()[chunks.note_of(best.chunk)]);
  return ids;
}

db::StorageResult<TitleMap> read_ranked_titles(db::Database& database, const ChunkSet& chunks,
                                               std::span<const RankedChunk> ranked) {
  // The ids are gathered before locked is called, so the database is held only for reading the
  // titles.
  const std::vector<std::string> ids = ranked_note_ids(chunks, ranked);
  return database.locked([&](db::Connection& conn) { return db::read_live_titles(conn, ids); });
}

std::vector<SemanticHit> search_hits(const ChunkSet& chunks, std::span<const RankedChunk> ranked,
                                     const TitleMap& titles) {
  return answer(chunks, ranked, titles, make_search_hit);
}

std::vector<RankedNote> ranked_notes(const ChunkSet& chunks, std::span<const RankedChunk> ranked,
                                     const TitleMap& titles) {
  return answer(chunks, ranked, titles, make_ranked_note);
}

std::vector<SemanticHit> rank_chunks_for_search(const ChunkSet& chunks, std::span<const float> query,
                                                const TitleMap& titles, std::size_t k) {
  return search_hits(chunks, rank_best_chunks(chunks, query, k), titles);
}

std::vector<RankedNote> rank_chunks_for_ask(const ChunkSet& chunks, std::span<const float> query,
                                            const TitleMap& titles, std::size_t k) {
  return ranked_notes(chunks, rank_best_chunks(chunks, query, k), titles);
}

}  // namespace semantic

#include "semantic/ranking.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
  std::vector<std::optional<RankedChunk>> per_note(chunks.note_ids().size());
  for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) {
    auto& entry = per_note[chunks.note_of(chunk)];
    if (!entry || ranks_above(scores[chunk], entry->score)) entry = RankedChunk{chunk, scores[chunk]};
  }
  std::vector<RankedChunk> ranked;
  ranked.reserve(per_note.size());
  for (const auto& entry : per_note) {
    if (entry) ranked.push_back(*entry);
  }
  std::ranges::stable_sort(ranked, [](const RankedChunk& a, const RankedChunk& b) { return ranks_above(a.score, b.score); });
  if (ranked.size() > k) ranked.resize(k);
  return ranked;
}

namespace {

const std::string& title_of(const std::string& document_id, const TitleMap& titles) {
  static const std::string kUntitled = "Untitled";
  const auto it = titles.find(document_id);
  return it == titles.end() ? kUntitled : it->second;
}

template <class Make>
auto answer(const ChunkSet& chunks, std::span<const RankedChunk> ranked, const TitleMap& titles, Make make) {
  std::vector<decltype(make(std::string(), std::string(), 0.0f, titles))> out;
  out.reserve(ranked.size());
  for (const RankedChunk& best : ranked) {
    out.push_back(make(chunks.note_ids()[chunks.note_of(best.chunk)], chunks.content(best.chunk), best.score, titles));
  }
  return out;
}

}  // namespace

TitleMap note_titles_by_id(const std::vector<db::Document>& notes) {
  TitleMap titles;
  for (const db::Document& note : notes) titles[note.id] = note.title;
  return titles;
}

SemanticHit make_search_hit(const std::string& document_id, const std::string& chunk, float score, const TitleMap& titles) {
  std::string snippet = text::collapse_white_space(chunk);
  if (text::count_scalars(snippet) > kSnippetChars) {
    snippet = std::string(text::trim_end(text::take_scalars(snippet, kSnippetChars))) + "…";
  }
  return {document_id, title_of(document_id, titles), std::move(snippet), score};
}

RankedNote make_ranked_note(const std::string& document_id, const std::string& chunk, float score, const TitleMap& titles) {
  return {document_id, title_of(document_id, titles), chunk, score};
}

std::vector<std::string> ranked_note_ids(const ChunkSet& chunks, std::span<const RankedChunk> ranked) {
  std::vector<std::string> ids;
  ids.reserve(ranked.size());
  for (const RankedChunk& best : ranked) ids.push_back(chunks.note_ids()[chunks.note_of(best.chunk)]);
  return ids;
}

db::StorageResult<TitleMap> read_ranked_titles(db::Database& database, const ChunkSet& chunks,
                                               std::span<const RankedChunk> ranked) {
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

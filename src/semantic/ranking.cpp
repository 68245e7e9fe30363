#include "semantic/ranking.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "text/utf8.h"
#include "text/whitespace.h"

namespace semantic {
namespace {

constexpr std::size_t kSnippetChars = 240;

// The order of scores: higher first, and a NaN below every number, so the
// sort always has a strict weak order.
bool ranks_above(float a, float b) { return !std::isnan(a) && (std::isnan(b) || a > b); }

struct Best {
  std::size_t chunk;
  float score;
};

// Each note's best chunk, then the first k of them, best first.
std::vector<Best> best_chunks(const ChunkSet& chunks, std::span<const float> query, std::size_t k) {
  const std::vector<float> scores = chunks.scores(query);
  std::vector<std::optional<Best>> per_note(chunks.note_ids().size());
  for (std::size_t chunk = 0; chunk < chunks.size(); ++chunk) {
    auto& entry = per_note[chunks.note_of(chunk)];
    if (!entry || ranks_above(scores[chunk], entry->score)) entry = Best{chunk, scores[chunk]};
  }
  std::vector<Best> ranked;
  ranked.reserve(per_note.size());
  for (const auto& entry : per_note) {
    if (entry) ranked.push_back(*entry);
  }
  std::ranges::stable_sort(ranked, [](const Best& a, const Best& b) { return ranks_above(a.score, b.score); });
  if (ranked.size() > k) ranked.resize(k);
  return ranked;
}

const std::string& title_of(const std::string& document_id, const TitleMap& titles) {
  static const std::string kUntitled = "Untitled";
  const auto it = titles.find(document_id);
  return it == titles.end() ? kUntitled : it->second;
}

template <class Make>
auto rank(const ChunkSet& chunks, std::span<const float> query, const TitleMap& titles, std::size_t k, Make make) {
  std::vector<decltype(make(std::string(), std::string(), 0.0f, titles))> out;
  for (const Best& best : best_chunks(chunks, query, k)) {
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

std::vector<SemanticHit> rank_chunks_for_search(const ChunkSet& chunks, std::span<const float> query,
                                                const TitleMap& titles, std::size_t k) {
  return rank(chunks, query, titles, k, make_search_hit);
}

std::vector<RankedNote> rank_chunks_for_ask(const ChunkSet& chunks, std::span<const float> query,
                                            const TitleMap& titles, std::size_t k) {
  return rank(chunks, query, titles, k, make_ranked_note);
}

}  // namespace semantic

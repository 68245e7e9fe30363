/*
 * Answers a query by embedding it and ranking the held chunks of the configured model against the
 * resulting vector. Settings, blank queries and an empty index are dealt with first, so the server
 * is asked only when there is something to rank.
 */
#include "semantic/semantic_search.h"

#include <algorithm>

#include "model_server/agent_settings.h"
#include "model_server/model_client.h"
#include "semantic/index_store.h"
#include "semantic/ranking.h"
#include "text/whitespace.h"

namespace semantic {

ov::Outcome<std::vector<SemanticHit>> run_semantic_search(db::Database& database, ChunkCache& cache,
                                                          std::string_view query, std::optional<std::uint64_t> limit) {
  auto model = get_embedding_model(database);
  if (!model) return ov::prefixed_failure("Could not read the embedding model: ", model.error());
  auto settings = model_server::read_agent_settings(database);
  if (!settings) return ov::prefixed_failure("Could not read the model server address: ", settings.error());
  // No limit gives 12, 0 gives 1 and 200 gives 50.
  const std::size_t k = std::clamp<std::uint64_t>(limit.value_or(12), 1, 50);
  const std::string_view trimmed = text::trim(query);
  // This follows the settings reads, so a blank query still reports settings that cannot be read.
  if (trimmed.empty()) return std::vector<SemanticHit>();

  // The held copy of the chunks answers both whether the index is empty and
  // what is ranked.
  auto chunks = cache.chunks(database, *model);
  if (!chunks) return ov::prefixed_failure("Could not read the semantic index: ", chunks.error());
  if ((*chunks)->empty()) {
    return std::unexpected("The semantic index is empty. Open Search → Semantic index and build it first.");
  }
  auto vectors = model_server::request_embeddings(settings->base_url, *model, {std::string(trimmed)});
  if (!vectors) return std::unexpected(std::move(vectors.error()));
  // Ranking needs a vector with values, so a missing or empty one ends the search here.
  if (vectors->empty() || vectors->front().empty()) {
    return std::unexpected("The embedding server returned no vector for that query.");
  }
  // Ranking, titles and hits must all use this same chunk list, since the ranked entries are
  // resolved against it.
  const std::vector<RankedChunk> ranked = rank_best_chunks(**chunks, vectors->front(), k);
  auto titles = read_ranked_titles(database, **chunks, ranked);
  if (!titles) return ov::prefixed_failure("Could not read note titles: ", titles.error());
  return search_hits(**chunks, ranked, *titles);
}

}  // namespace semantic

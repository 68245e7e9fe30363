// Ranking the stored chunks against a query vector: each note's best chunk,
// the notes highest score first.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/note_records.h"
#include "semantic/chunk_set.h"
#include "semantic/semantic_records.h"

namespace db {
class Database;
}

namespace semantic {

using TitleMap = std::unordered_map<std::string, std::string>;

// One note chosen for a question, with its best chunk in full.
struct RankedNote {
  std::string document_id;
  std::string title;
  std::string text;
  float score = 0;
};

SemanticHit make_search_hit(const std::string& document_id, const std::string& chunk, float score,
                            const TitleMap& titles);
RankedNote make_ranked_note(const std::string& document_id, const std::string& chunk, float score,
                            const TitleMap& titles);

// At most k notes, best first, each by its best chunk; of equal scores the
// chunk met first in store order wins. A score that is not a number ranks
// below every other.
struct RankedChunk {
  std::size_t chunk;
  float score;
};
std::vector<RankedChunk> rank_best_chunks(const ChunkSet& chunks, std::span<const float> query, std::size_t k);
// The notes of those chunks, in their order: the only ones whose titles the
// answer shows, so the caller reads just theirs.
std::vector<std::string> ranked_note_ids(const ChunkSet& chunks, std::span<const RankedChunk> ranked);
// The live titles of those notes (a note not found shows as untitled).
db::StorageResult<TitleMap> read_ranked_titles(db::Database& database, const ChunkSet& chunks,
                                               std::span<const RankedChunk> ranked);
std::vector<SemanticHit> search_hits(const ChunkSet& chunks, std::span<const RankedChunk> ranked,
                                     const TitleMap& titles);
std::vector<RankedNote> ranked_notes(const ChunkSet& chunks, std::span<const RankedChunk> ranked,
                                     const TitleMap& titles);

// For tests: the ranking and its answer in one step.
std::vector<SemanticHit> rank_chunks_for_search(const ChunkSet& chunks, std::span<const float> query,
                                                const TitleMap& titles, std::size_t k);
std::vector<RankedNote> rank_chunks_for_ask(const ChunkSet& chunks, std::span<const float> query,
                                            const TitleMap& titles, std::size_t k);

}  // namespace semantic

// Building and refreshing the semantic index of every live note for the
// configured embedding model.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "semantic/semantic_records.h"

namespace semantic {

inline constexpr std::size_t kMaxChunksPerNote = 80;
inline constexpr std::size_t kChunksPerRequest = 8;

struct IndexInput {
  std::string id;
  std::string title;
  std::string text;
};

// The live notes, most recently updated first, each with its blocks' texts
// (trimmed, empty ones left out, joined by blank lines), or its own content
// when the blocks hold none.
db::StorageResult<std::vector<IndexInput>> collect_index_inputs(db::Database& database);

// How far a run has come: the notes handled of those whose chunks changed
// (each embedded, or failed), and the chunks written so far.
struct ReindexProgress {
  std::uint64_t notes_done = 0;
  std::uint64_t notes_to_embed = 0;
  std::uint64_t chunks = 0;
};
using ReindexProgressSink = std::function<void(const ReindexProgress&)>;

// The embedding model a run started now is for: the configured one
// ("Could not read the embedding model: " and the cause).
ov::Outcome<std::string> reindex_model(db::Database& database);

// For `model`: embeds every note whose chunks changed, leaves the unchanged
// ones, and drops the rows of notes no longer live. A note that fails is
// listed in the report; only the first reads fail the run. The notes to embed
// are found first, so `progress` hears their number before the first request
// and again after each of them.
ov::Outcome<ReindexReport> run_reindex_semantic(db::Database& database, std::string_view model,
                                                const ReindexProgressSink& progress = {});
// The same for the configured model.
ov::Outcome<ReindexReport> run_reindex_semantic(db::Database& database, const ReindexProgressSink& progress = {});

}  // namespace semantic

// Building and refreshing the semantic index of every live note for the
// configured embedding model.
#pragma once

#include <string>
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

// Embeds every note whose chunks changed, leaves the unchanged ones, and
// drops the rows of notes no longer live. A note that fails is listed in the
// report; only the first reads fail the run.
ov::Outcome<ReindexReport> run_reindex_semantic(db::Database& database);

}  // namespace semantic

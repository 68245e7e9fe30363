// Finding notes by meaning: the query embedded with the configured model and
// ranked against the stored chunks of that model.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "semantic/chunk_cache.h"
#include "semantic/semantic_records.h"

namespace semantic {

// At most `limit` notes (12 when none; 1 for 0, at most 50), best first; an
// empty list for a blank query, with no request made.
ov::Outcome<std::vector<SemanticHit>> run_semantic_search(db::Database& database, ChunkCache& cache,
                                                          std::string_view query, std::optional<std::uint64_t> limit);

}  // namespace semantic

// Resolving an embed target to the blocks the embed shows.
//
// Command bodies:
//   resolve_embed  -> resolve_embed_target
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace embeds {

// The blocks to show, or `missing` with `title`, `document_id` and `heading`
// saying how far the resolution got.
struct EmbedResolution {
  std::string target;  // as received
  // The note's stored title once it was loaded; else the parsed title; the
  // whole target when it has no title.
  std::string title;
  std::optional<std::string> document_id;
  std::optional<std::string> heading;
  std::vector<db::Block> blocks;  // in position order, at most 100; none when missing
  bool missing = true;

  bool operator==(const EmbedResolution&) const = default;
};

// The live note named by the target's title (or by one of its aliases) and
// all its blocks, or the section of the target's heading. A target that names
// nothing is no failure: it answers `missing`. Each lookup takes the lock for
// its own statement.
db::StorageResult<EmbedResolution> resolve_embed_target(db::Database& database, std::string_view target);

void write_json(std::string& out, const EmbedResolution& resolution);

}  // namespace embeds

// Changing a note one block at a time, with the upkeep a change needs: the
// note's `updated_at` moves to now, today's writing activity is recorded, and
// the note's links are rebuilt after a block is added or deleted (not after a
// block is changed: the front-end asks for `refresh_document_links`).
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "json/value.h"

namespace db {

// Inserts a block with a new id and empty props at `position` (other blocks are
// not renumbered), touches the note, rebuilds its links, records the activity.
// A rebuild failure is the answer; the block stays. The content is taken,
// not copied: a long one is held once.
ov::Outcome<Block> add_block_to_document(Database& database, std::string_view document_id, std::string_view block_type,
                                         std::string content, std::int32_t position,
                                         const std::optional<std::string>& parent_id);

// The fields to change; the block's note and parent never change here.
struct BlockUpdate {
  std::optional<std::string> block_type;
  std::optional<std::string> content;
  std::optional<std::int32_t> position;
  std::optional<json::Value> props;  // replaces the whole props object
};

// Lays the given values over the block and writes it, touches its note and
// records the activity. Links are not rebuilt.
ov::Outcome<void> apply_block_update(Database& database, std::string_view id, BlockUpdate update);

// Deletes the block (an unknown id is no error) and, when it existed, rebuilds
// its note's links. The note is not touched and no activity is recorded.
ov::Outcome<void> delete_block_and_relink(Database& database, std::string_view id);

// Stores a new order of a note's blocks in one write: the blocks named in
// `ids` take the positions 0, 1, 2, ... of their places in the list (other
// blocks keep theirs). When any block was written the note is touched and the
// activity recorded, as a position change through `apply_block_update` does.
ov::Outcome<void> reorder_document_blocks(Database& database, std::string_view document_id,
                                          const std::vector<std::string>& ids);

}  // namespace db

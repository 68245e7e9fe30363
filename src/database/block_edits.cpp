/*
 * Block edits run here as a chain of separate database calls, not as one unit: the block write
 * comes first, and its failure ends the call before any upkeep starts. Touching the note and
 * recording activity are best effort, so their failures never reach the caller. A link rebuild is
 * different, because its error becomes the answer even though the earlier writes remain. Callers
 * must therefore not read a failure as proof that nothing was stored.
 */
#include "database/block_edits.h"

#include "base/outcome.h"
#include "database/links.h"
#include "database/writing_activity.h"
#include "text/clock.h"
#include "text/uuid.h"

namespace db {
namespace {

// Moves the note's `updated_at` to now; every failure, and a missing note, is
// ignored: the block change already stands.
void touch_document(Database& database, std::string_view document_id) {
  auto stored = database.get_document(document_id);
  // The outer test is a failed read, the inner one a note that does not exist.
  if (!stored || !*stored) return;
  Document note = std::move(**stored);
  note.updated_at = text::now_rfc3339();
  (void)database.write_document(note);
}

}  // namespace

ov::Outcome<Block> add_block_to_document(Database& database, std::string_view document_id, std::string_view block_type,
                                         std::string content, std::int32_t position,
                                         const std::optional<std::string>& parent_id) {
  Block block;
  block.id = text::new_uuid();
  block.document_id = std::string(document_id);
  block.block_type = std::string(block_type);
  block.content = std::move(content);
  block.position = position;
  block.parent_id = parent_id;
  if (auto inserted = database.insert_block(block); !inserted)
    return ov::prefixed_failure("Failed to create block: ", inserted.error());
  touch_document(database, document_id);
  // Touching comes before this step, so a failed rebuild still leaves the note with its new time,
  // but no activity is recorded.
  if (auto rebuilt = rebuild_document_links(database, document_id); !rebuilt) {
    return std::unexpected(std::move(rebuilt.error()));
  }
  log_writing_activity_today(database, document_id);
  return block;
}

ov::Outcome<void> apply_block_update(Database& database, std::string_view id, BlockUpdate update) {
  auto stored = database.get_block(id);
  if (!stored) return ov::prefixed_failure("Failed to get block: ", stored.error());
  if (!*stored) return std::unexpected(std::string("Block not found"));
  // `write_block` sets all of its columns, so the update starts from the stored block; fields left
  // out of the update keep their old values that way.
  Block block = std::move(**stored);
  if (update.block_type) block.block_type = std::move(*update.block_type);
  // An empty string counts as given: content "" clears the block, while an unset optional keeps
  // the text.
  if (update.content) block.content = std::move(*update.content);
  if (update.position) block.position = *update.position;
  if (update.props) block.props = std::move(*update.props);
  if (auto written = database.write_block(block); !written)
    return ov::prefixed_failure("Failed to update block: ", written.error());
  touch_document(database, block.document_id);
  log_writing_activity_today(database, block.document_id);
  return {};
}

ov::Outcome<void> delete_block_and_relink(Database& database, std::string_view id) {
  // The block is read before the delete because its row is what tells which note to relink.
  auto stored = database.get_block(id);
  if (!stored) return ov::prefixed_failure("Failed to get block: ", stored.error());
  if (auto deleted = database.delete_block(id); !deleted)
    return ov::prefixed_failure("Failed to delete block: ", deleted.error());
  if (*stored) return rebuild_document_links(database, (*stored)->document_id);
  return {};
}

ov::Outcome<void> reorder_document_blocks(Database& database, std::string_view document_id,
                                          const std::vector<std::string>& ids) {
  auto written = database.set_block_order(document_id, ids);
  if (!written) return ov::prefixed_failure("Failed to reorder blocks: ", written.error());
  // Zero rows means an empty list or ids that are not blocks of this note.
  if (*written == 0) return {};
  touch_document(database, document_id);
  log_writing_activity_today(database, document_id);
  return {};
}

}  // namespace db

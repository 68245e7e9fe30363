/*
 * Reads the JSON arguments of the block commands and hands them to one database operation each,
 * answering through reply. OV_TRY leaves the body at the first argument that cannot be read, so
 * the order of the reads decides which argument error a caller gets, and no block is loaded or
 * changed before all of them have passed. The load gets its failure phrase here, while the edits
 * go through db:: functions whose outcome is passed to reply as it comes.
 */
#include "base/try.h"
#include "database/block_edits.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> get_document_blocks(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(ov::with_prefix("Failed to get blocks: ", c.db().load_blocks(document_id)));
}

ov::Outcome<std::string> create_block(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  OV_TRY(auto block_type, c.args.text("blockType"));
  OV_TRY(auto content, c.args.text("content"));
  OV_TRY(auto position, c.args.int32("position"));
  OV_TRY(auto parent_id, c.args.optional_text("parentId"));
  return reply(db::add_block_to_document(c.db(), document_id, block_type, std::move(content), position, parent_id));
}

// Only the id is required. The other four are read with the optional readers into one BlockUpdate,
// so a call may name just the fields it wants changed.
ov::Outcome<std::string> update_block(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  db::BlockUpdate update;
  OV_TRY(update.block_type, c.args.optional_text("blockType"));
  OV_TRY(update.content, c.args.optional_text("content"));
  OV_TRY(update.position, c.args.optional_int32("position"));
  OV_TRY(update.props, c.args.optional_value("props"));
  return reply(db::apply_block_update(c.db(), id, std::move(update)));
}

ov::Outcome<std::string> reorder_blocks(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  OV_TRY(auto block_ids, c.args.text_list("blockIds"));
  return reply(db::reorder_document_blocks(c.db(), document_id, block_ids));
}

ov::Outcome<std::string> delete_block(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::delete_block_and_relink(c.db(), id));
}

}  // namespace app::commands

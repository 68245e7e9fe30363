#include "main/note_commands.h"

#include "base/try.h"
#include "database/block_edits.h"
#include "database/command_failure.h"
#include "database/create_document.h"
#include "database/document_update.h"
#include "database/duplicate_commands.h"
#include "database/links.h"
#include "database/split_merge_commands.h"
#include "database/version_commands.h"

namespace app::commands {

Reply list_documents(const CommandContext& c) {
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  // The whole vault can be listed: the answer is written from the rows as
  // they are read.
  std::string answer;
  OV_CHECK(db::with_prefix("Failed to list documents: ", c.db().write_documents_json(answer, folder_id)));
  return answer;
}

Reply get_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::with_prefix("Failed to get document: ", c.db().get_document(id)));
}

Reply delete_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::with_prefix("Failed to delete document: ", c.db().delete_document(id)));
}

Reply get_document_blocks(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(db::with_prefix("Failed to get blocks: ", c.db().load_blocks(document_id)));
}

Reply trash_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::with_prefix("Failed to move document to the trash: ", c.db().trash_document(id)));
}

Reply restore_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_CHECK(db::with_prefix("Failed to restore document: ", c.db().restore_document(id)));
  return reply(db::rebuild_document_links(c.db(), id));
}

Reply create_document(const CommandContext& c) {
  OV_TRY(auto title, c.args.text("title"));
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  OV_TRY(auto template_id, c.args.text("templateId"));
  return reply(db::create_document_from_template(c.db(), title, folder_id, template_id));
}

Reply update_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  db::DocumentUpdate update;
  OV_TRY(update.title, c.args.optional_text("title"));
  OV_TRY(update.content, c.args.optional_text("content"));
  OV_TRY(update.folder_id, c.args.optional_text("folderId"));
  OV_TRY(update.tags, c.args.optional_text_list("tags"));
  OV_TRY(update.is_favorite, c.args.optional_boolean("isFavorite"));
  OV_TRY(update.is_daily, c.args.optional_boolean("isDaily"));
  OV_TRY(update.properties, c.args.optional_value("properties"));
  OV_TRY(update.aliases, c.args.optional_text_list("aliases"));
  return reply(db::apply_document_update(c.db(), id, update));
}

Reply create_note_from_link(const CommandContext& c) {
  OV_TRY(auto source_id, c.args.text("sourceId"));
  OV_TRY(auto title, c.args.text("title"));
  return reply(c.db().create_note_from_link(source_id, title));
}

Reply create_block(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  OV_TRY(auto block_type, c.args.text("blockType"));
  OV_TRY(auto content, c.args.text("content"));
  OV_TRY(auto position, c.args.int32("position"));
  OV_TRY(auto parent_id, c.args.optional_text("parentId"));
  return reply(db::add_block_to_document(c.db(), document_id, block_type, content, position, parent_id));
}

Reply update_block(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  db::BlockUpdate update;
  OV_TRY(update.block_type, c.args.optional_text("blockType"));
  OV_TRY(update.content, c.args.optional_text("content"));
  OV_TRY(update.position, c.args.optional_int32("position"));
  OV_TRY(update.props, c.args.optional_value("props"));
  return reply(db::apply_block_update(c.db(), id, update));
}

Reply delete_block(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::delete_block_and_relink(c.db(), id));
}

Reply refresh_document_links(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(db::rebuild_document_links(c.db(), document_id));
}

Reply list_trashed_documents(const CommandContext& c) {
  return reply(db::with_prefix("Failed to list the trash: ", c.db().list_trashed_documents()));
}

Reply empty_trash(const CommandContext& c) {
  return reply(db::with_prefix("Failed to empty the trash: ", c.db().empty_trash()));
}

Reply move_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  return reply(c.db().move_document(id, folder_id));
}

Reply duplicate_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::duplicate_document_command(c.db(), id));
}

Reply split_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto block_id, c.args.text("blockId"));
  OV_TRY(auto keep_link, c.args.optional_boolean("keepLink"));
  return reply(db::split_document_command(c.db(), id, block_id, keep_link));
}

Reply merge_documents(const CommandContext& c) {
  OV_TRY(auto source_id, c.args.text("sourceId"));
  OV_TRY(auto target_id, c.args.text("targetId"));
  return reply(db::merge_documents_command(c.db(), source_id, target_id));
}

Reply snapshot_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto reason, c.args.optional_text("reason"));
  return reply(db::snapshot_document_command(c.db(), id, reason));
}

Reply list_document_versions(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(db::list_document_versions_command(c.db(), document_id));
}

Reply restore_document_version(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::restore_document_version_command(c.db(), id));
}

Reply delete_document_version(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::delete_document_version_command(c.db(), id));
}

}  // namespace app::commands

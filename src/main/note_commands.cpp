#include "main/note_commands.h"

#include "base/try.h"

namespace app::commands {

Reply list_documents(const CommandContext& c) {
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  return reply(prefixed("Failed to list documents: ", c.db().list_documents(folder_id)));
}

Reply get_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(prefixed("Failed to get document: ", c.db().get_document(id)));
}

Reply delete_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(prefixed("Failed to delete document: ", c.db().delete_document(id)));
}

Reply get_document_blocks(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(prefixed("Failed to get blocks: ", c.db().load_blocks(document_id)));
}

Reply trash_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(prefixed("Failed to move document to the trash: ", c.db().trash_document(id)));
}

Reply list_trashed_documents(const CommandContext& c) {
  return reply(prefixed("Failed to list the trash: ", c.db().list_trashed_documents()));
}

Reply empty_trash(const CommandContext& c) {
  return reply(prefixed("Failed to empty the trash: ", c.db().empty_trash()));
}

}  // namespace app::commands

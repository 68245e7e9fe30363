/*
 * Bodies of the commands that store, list, restore and delete versions of a note. Each reads its
 * arguments first, then makes one database call and turns the outcome into a reply, with a phrase
 * of its own put before a storage error.
 */
#include <string_view>

#include "base/try.h"
#include "database/relinked_edits.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> snapshot_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto reason, c.args.optional_text("reason"));
  // No reason (absent or null) stores "edit".
  const std::string_view stored_reason = reason ? std::string_view(*reason) : std::string_view("edit");
  return reply(ov::with_prefix("Failed to save a version: ", c.db().snapshot_document(id, stored_reason)));
}

ov::Outcome<std::string> list_document_versions(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(ov::with_prefix("Failed to list versions: ", c.db().list_document_versions(document_id)));
}

ov::Outcome<std::string> restore_document_version(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  // No phrase is added here: the restore's own error texts reach the caller as they are.
  return reply(db::restore_version_and_relink(c.db(), id));
}

ov::Outcome<std::string> delete_document_version(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to delete that version: ", c.db().delete_document_version(id)));
}

}  // namespace app::commands

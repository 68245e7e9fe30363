/*
 * Creates, lists and deletes folders for the command layer. Arguments are read first, and the
 * first bad one ends the command before the database is touched. Storage failures of listing and
 * deleting get their prefix here.
 */
#include "base/try.h"
#include "database/folder_edits.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> create_folder(const CommandContext& c) {
  OV_TRY(auto name, c.args.text("name"));
  OV_TRY(auto parent_id, c.args.optional_text("parentId"));
  OV_TRY(auto icon, c.args.optional_text("icon"));
  OV_TRY(auto color, c.args.optional_text("color"));
  return reply(
      db::create_folder_record(c.db(), std::move(name), std::move(parent_id), std::move(icon), std::move(color)));
}

ov::Outcome<std::string> list_folders(const CommandContext& c) {
  // Without a parentId, or with null, the top-level folders are listed.
  OV_TRY(auto parent_id, c.args.optional_text("parentId"));
  return reply(ov::with_prefix("Failed to list folders: ", c.db().list_folders(parent_id)));
}

ov::Outcome<std::string> delete_folder(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to delete folder: ", c.db().delete_folder(id)));
}

}  // namespace app::commands

#include "base/try.h"
#include "database/relinked_edits.h"
#include "main/command_bodies.h"

namespace app::commands {

// Each answers the count of notes it changed, or its phrase before the
// operation's message (the rule sentences of the bulk checks included).

ov::Outcome<std::string> bulk_move_documents(const CommandContext& c) {
  OV_TRY(auto ids, c.args.text_list("ids"));
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  return reply(ov::with_prefix("Failed to move notes: ", c.db().bulk_move_documents(ids, folder_id)));
}

ov::Outcome<std::string> bulk_tag_documents(const CommandContext& c) {
  OV_TRY(auto ids, c.args.text_list("ids"));
  OV_TRY(auto tag, c.args.text("tag"));
  OV_TRY(auto add, c.args.boolean("add"));
  return reply(ov::with_prefix("Failed to update tags: ", c.db().bulk_tag_documents(ids, tag, add)));
}

ov::Outcome<std::string> bulk_trash_documents(const CommandContext& c) {
  OV_TRY(auto ids, c.args.text_list("ids"));
  return reply(db::bulk_trash_documents_and_relink(c.db(), ids));
}

}  // namespace app::commands

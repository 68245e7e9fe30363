/*
 * Answers the commands about links between documents. Each reads its document ids first, so a bad
 * argument ends it before the database is touched, then passes the outcome of one database call to
 * reply.
 */
#include "base/try.h"
#include "database/links.h"
#include "database/relinked_edits.h"
#include "main/command_bodies.h"
#include "search/search_records.h"

namespace app::commands {

ov::Outcome<std::string> refresh_document_links(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(db::rebuild_document_links(c.db(), document_id));
}

ov::Outcome<std::string> get_backlinks(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  // The prefix goes on a failure only; a list that loads passes through unchanged.
  return reply(ov::with_prefix("Failed to get backlinks: ", c.db().list_backlinks(document_id)));
}

ov::Outcome<std::string> get_unlinked_mentions(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(ov::with_prefix("Failed to find unlinked mentions: ", c.db().list_unlinked_mentions(document_id)));
}

ov::Outcome<std::string> link_unlinked_mention(const CommandContext& c) {
  // Both ids have the same type, so swapping them in the call below would still compile.
  OV_TRY(auto source_id, c.args.text("sourceDocumentId"));
  OV_TRY(auto target_id, c.args.text("targetDocumentId"));
  return reply(db::link_mention_and_relink(c.db(), source_id, target_id));
}

}  // namespace app::commands

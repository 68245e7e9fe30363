#include "main/search_commands.h"

#include "base/outcome.h"
#include "base/try.h"
#include "search/search_commands.h"

namespace app::commands {

ov::Outcome<std::string> search_notes(const CommandContext& c) {
  OV_TRY(auto query, c.args.text("query"));
  return reply(search::search_notes_command(c.db(), query));
}

ov::Outcome<std::string> search_documents(const CommandContext& c) {
  OV_TRY(auto query, c.args.text("query"));
  return reply(search::search_documents_command(c.db(), query));
}

ov::Outcome<std::string> get_backlinks(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(search::get_backlinks_command(c.db(), document_id));
}

ov::Outcome<std::string> get_unlinked_mentions(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(search::get_unlinked_mentions_command(c.db(), document_id));
}

ov::Outcome<std::string> link_unlinked_mention(const CommandContext& c) {
  OV_TRY(auto source_id, c.args.text("sourceDocumentId"));
  OV_TRY(auto target_id, c.args.text("targetDocumentId"));
  return reply(search::link_unlinked_mention_command(c.db(), source_id, target_id));
}

}  // namespace app::commands

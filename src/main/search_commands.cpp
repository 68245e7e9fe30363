/*
 * Both bodies read the text `query`, search the database and answer the hits as a JSON list. The
 * prefix goes only before a failure of the search itself; an argument error returns earlier,
 * without it.
 */
#include "base/try.h"
#include "main/command_bodies.h"
#include "search/document_search.h"
#include "search/note_search.h"
#include "search/search_records.h"

namespace app::commands {

ov::Outcome<std::string> search_notes(const CommandContext& c) {
  OV_TRY(auto query, c.args.text("query"));
  return reply(ov::with_prefix("Failed to search: ", search::search_notes(c.db(), query)));
}

ov::Outcome<std::string> search_documents(const CommandContext& c) {
  OV_TRY(auto query, c.args.text("query"));
  return reply(ov::with_prefix("Failed to search documents: ", search::search_documents(c.db(), query)));
}

}  // namespace app::commands

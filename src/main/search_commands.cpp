#include "base/try.h"
#include "main/command_bodies.h"
#include "search/search_records.h"

namespace app::commands {

ov::Outcome<std::string> search_notes(const CommandContext& c) {
  OV_TRY(auto query, c.args.text("query"));
  return reply(ov::with_prefix("Failed to search: ", c.db().search_notes(query)));
}

ov::Outcome<std::string> search_documents(const CommandContext& c) {
  OV_TRY(auto query, c.args.text("query"));
  return reply(ov::with_prefix("Failed to search documents: ", c.db().search_documents(query)));
}

}  // namespace app::commands

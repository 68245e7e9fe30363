// Bodies of the search, backlink and mention commands.
#pragma once

#include "base/outcome.h"
#include "main/command_table.h"

namespace app::commands {

ov::Outcome<std::string> search_notes(const CommandContext& c);
ov::Outcome<std::string> search_documents(const CommandContext& c);
ov::Outcome<std::string> get_backlinks(const CommandContext& c);
ov::Outcome<std::string> get_unlinked_mentions(const CommandContext& c);
ov::Outcome<std::string> link_unlinked_mention(const CommandContext& c);

}  // namespace app::commands

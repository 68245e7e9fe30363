// Bodies of the search, backlink and mention commands.
#pragma once

#include "main/command_table.h"

namespace app::commands {

Reply search_notes(const CommandContext& c);
Reply search_documents(const CommandContext& c);
Reply get_backlinks(const CommandContext& c);
Reply get_unlinked_mentions(const CommandContext& c);
Reply link_unlinked_mention(const CommandContext& c);

}  // namespace app::commands

// Bodies of the collection commands.
#pragma once

#include "main/command_table.h"

namespace app::commands {

Reply create_collection(const CommandContext& c);
Reply list_collections(const CommandContext& c);
Reply delete_collection(const CommandContext& c);
Reply create_collection_item(const CommandContext& c);
Reply update_collection_item(const CommandContext& c);
Reply delete_collection_item(const CommandContext& c);
Reply get_collection_items(const CommandContext& c);

}  // namespace app::commands

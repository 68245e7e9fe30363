// Bodies of the collection commands.
#pragma once

#include "base/outcome.h"
#include "main/command_table.h"

namespace app::commands {

// command_bodies.h declares these same seven, so change both together: a return type changed in
// one alone fails to compile where both are included, while a changed parameter list quietly
// declares a separate overload.
ov::Outcome<std::string> create_collection(const CommandContext& c);
ov::Outcome<std::string> list_collections(const CommandContext& c);
ov::Outcome<std::string> delete_collection(const CommandContext& c);
ov::Outcome<std::string> create_collection_item(const CommandContext& c);
ov::Outcome<std::string> update_collection_item(const CommandContext& c);
ov::Outcome<std::string> delete_collection_item(const CommandContext& c);
ov::Outcome<std::string> get_collection_items(const CommandContext& c);

}  // namespace app::commands

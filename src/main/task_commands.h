// Bodies of the task and folder commands.
#pragma once

#include "base/outcome.h"
#include "main/command_table.h"

namespace app::commands {

// `title`, `priority` and `tags` are required, though a title may be empty; a `documentId` has to
// name an existing document.
ov::Outcome<std::string> create_task(const CommandContext& c);
// An unknown id is an error here, while `get_task` answers null for it and `delete_task` succeeds.
ov::Outcome<std::string> update_task(const CommandContext& c);
ov::Outcome<std::string> delete_task(const CommandContext& c);
ov::Outcome<std::string> get_task(const CommandContext& c);
ov::Outcome<std::string> list_tasks(const CommandContext& c);
ov::Outcome<std::string> create_folder(const CommandContext& c);
ov::Outcome<std::string> list_folders(const CommandContext& c);
ov::Outcome<std::string> delete_folder(const CommandContext& c);

}  // namespace app::commands

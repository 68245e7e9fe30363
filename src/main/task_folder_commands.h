// Bodies of the task and folder commands.
#pragma once

#include "main/command_table.h"

namespace app::commands {

Reply create_task(const CommandContext& c);
Reply update_task(const CommandContext& c);
Reply delete_task(const CommandContext& c);
Reply get_task(const CommandContext& c);
Reply list_tasks(const CommandContext& c);
Reply create_folder(const CommandContext& c);
Reply list_folders(const CommandContext& c);
Reply delete_folder(const CommandContext& c);

}  // namespace app::commands

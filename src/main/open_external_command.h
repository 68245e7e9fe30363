// Body of the command that opens a web address in the user's browser.
#pragma once

#include "main/command_table.h"

namespace app::commands {

Reply open_external(const CommandContext& c);

}  // namespace app::commands

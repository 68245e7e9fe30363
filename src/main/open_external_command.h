// Body of the command that opens a web address in the user's browser.
#pragma once

#include "base/outcome.h"
#include "main/command_table.h"

namespace app::commands {

ov::Outcome<std::string> open_external(const CommandContext& c);

}  // namespace app::commands

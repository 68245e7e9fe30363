// Bodies of the profile commands.
#pragma once

#include "main/command_table.h"

namespace app::commands {

Reply profiles_bootstrap(const CommandContext& c);
Reply profile_session(const CommandContext& c);
Reply profile_login(const CommandContext& c);
Reply profile_logout(const CommandContext& c);
Reply profile_list(const CommandContext& c);
Reply profile_create(const CommandContext& c);
Reply profile_update(const CommandContext& c);
Reply profile_delete(const CommandContext& c);
Reply profile_set_features(const CommandContext& c);
Reply profile_change_password(const CommandContext& c);
Reply profile_reset_password(const CommandContext& c);

}  // namespace app::commands

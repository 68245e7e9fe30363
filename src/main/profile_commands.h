// Bodies of the profile commands.
#pragma once

#include "base/outcome.h"
#include "main/command_table.h"

namespace app::commands {

// Command bodies that take a call's context and give back JSON text or an error message.
// Bootstrap, session and login answer with nobody signed in, logout and the password change need a
// signed-in profile, and the other six need an administrator.
ov::Outcome<std::string> profiles_bootstrap(const CommandContext& c);
ov::Outcome<std::string> profile_session(const CommandContext& c);
ov::Outcome<std::string> profile_login(const CommandContext& c);
ov::Outcome<std::string> profile_logout(const CommandContext& c);
ov::Outcome<std::string> profile_list(const CommandContext& c);
ov::Outcome<std::string> profile_create(const CommandContext& c);
ov::Outcome<std::string> profile_update(const CommandContext& c);
ov::Outcome<std::string> profile_delete(const CommandContext& c);
ov::Outcome<std::string> profile_set_features(const CommandContext& c);
ov::Outcome<std::string> profile_change_password(const CommandContext& c);
ov::Outcome<std::string> profile_reset_password(const CommandContext& c);

}  // namespace app::commands

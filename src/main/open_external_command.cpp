#include "main/open_external_command.h"

#include "base/try.h"
#include "shell/launcher/launcher.h"

namespace app::commands {

// Reads no state of its own: the sign-in gate in front of it is its only use.
Reply open_external(const CommandContext& c) {
  OV_TRY(auto url, c.args.text("url"));
  return reply(shell::open_external(url));
}

}  // namespace app::commands

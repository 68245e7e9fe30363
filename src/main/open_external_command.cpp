#include "base/try.h"
#include "main/command_bodies.h"

namespace app::commands {

// Reads no state of its own: the sign-in check in front of it is its only use.
ov::Outcome<std::string> open_external(const CommandContext& c) {
  OV_TRY(auto url, c.args.text("url"));
  return reply(c.state.open_external(url));
}

}  // namespace app::commands

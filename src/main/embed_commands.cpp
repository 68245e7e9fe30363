/*
 * Reads the target text, resolves it against the database and prefixes whatever resolution failure
 * comes back; a bad argument returns earlier, unprefixed.
 */
#include "base/try.h"
#include "embeds/embed_resolution.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> resolve_embed(const CommandContext& c) {
  OV_TRY(auto target, c.args.text("target"));
  return reply(ov::with_prefix("Failed to resolve embed: ", embeds::resolve_embed_target(c.db(), target)));
}

}  // namespace app::commands

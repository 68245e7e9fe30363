/*
 * Answers the commands for the agent settings and the local model list by reading their arguments
 * and handing the work to model_server; a missing required argument returns before anything is
 * saved.
 */
#include "base/try.h"
#include "main/command_bodies.h"
#include "model_server/agent_settings.h"
#include "model_server/model_client.h"

namespace app::commands {

ov::Outcome<std::string> get_agent_settings(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to read agent settings: ", model_server::read_agent_settings(c.db())));
}

ov::Outcome<std::string> set_agent_settings(const CommandContext& c) {
  OV_TRY(auto base_url, c.args.text("baseUrl"));
  OV_TRY(auto model, c.args.text("model"));
  return reply(
      ov::with_prefix("Failed to save agent settings: ", model_server::save_agent_settings(c.db(), base_url, model)));
}

ov::Outcome<std::string> list_local_models(const CommandContext& c) {
  // May be left out; the database is passed along with it. Errors go back without an added prefix.
  OV_TRY(auto base_url, c.args.optional_text("baseUrl"));
  return reply(model_server::run_list_local_models(c.db(), base_url));
}

}  // namespace app::commands

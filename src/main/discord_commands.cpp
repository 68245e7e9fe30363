/*
 * Command bodies that read, save and test the Discord settings; reading and saving share one key
 * file, while the check is handed its three values by the caller and not the stored ones.
 */
#include "base/try.h"
#include "discord/discord_check.h"
#include "discord/discord_settings_store.h"
#include "main/command_bodies.h"

namespace app::commands {
namespace {

std::filesystem::path secret_key_file(const CommandContext& c) { return c.state.config_dir / "secret.key"; }

}  // namespace

ov::Outcome<std::string> get_discord_settings(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to read the Discord setup: ",
                               discord::load_discord_settings(c.db(), secret_key_file(c))));
}

ov::Outcome<std::string> save_discord_settings(const CommandContext& c) {
  // A missing or mistyped field ends the call here, before anything is stored.
  OV_TRY(auto settings, c.args.record("settings", json::from_value<discord::DiscordSettings>));
  // No prefix is added, so the list of problems reaches the page as it is.
  return reply(discord::store_discord_settings(c.db(), settings, secret_key_file(c)));
}

ov::Outcome<std::string> check_discord_setup(const CommandContext& c) {
  OV_TRY(std::string token, c.args.text("token"));
  OV_TRY(std::string guild_id, c.args.text("guildId"));
  OV_TRY(std::string channel_id, c.args.text("channelId"));
  return reply(discord::run_check_discord_setup(token, guild_id, channel_id, discord::configured_discord_api()));
}

}  // namespace app::commands

// Testing a bot token, server id and channel id against the Discord REST API
// (version 10): at most three GET requests, one after another, nothing ever
// posted. What Discord knows comes back with advisory notes; a failed request
// ends the check with its message. The token goes only into the request's
// Authorization header, never into a message or the report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace discord {

struct DiscordCheckReport {
  std::string bot_name;                     // "Unknown bot" when Discord gave no name
  std::string bot_id;                       // empty when Discord gave none
  std::optional<std::string> guild_name;    // when the server was asked for and named
  std::optional<std::string> channel_name;  // "#" and the channel's name
  std::optional<std::string> channel_guild_id;
  std::vector<std::string> notes;  // in the order they arose
};

void write_json(std::string& out, const DiscordCheckReport& report);

// Discord's API base address, "https://discord.com/api/v10". Tests alone
// point it at a fake on 127.0.0.1 through OSTRAVELLIUM_TEST_DISCORD_API.
std::string configured_discord_api();

// The message for a reply status other than 200.
std::string describe_discord_status(long status);

ov::Outcome<DiscordCheckReport> run_check_discord_setup(std::string_view token, std::string_view guild_id,
                                                        std::string_view channel_id, std::string_view api_base);

}  // namespace discord

// `DiscordSettings`: the Discord bot's settings, the argument of the save
// command (an object with the six texts, all required, other keys ignored; or
// an array of the six in field order) and the answer of both settings
// commands.
#pragma once

#include <string>
#include <type_traits>

#include "json/record_reader.h"

namespace discord {

struct DiscordSettings {
  std::string token;
  std::string application_id;
  std::string guild_id;    // the server id; may be empty
  std::string channel_id;  // one or more ids; stored joined by "," with no blanks
  std::string base_url;    // the model server the bot uses
  std::string model;       // may be empty
};

const json::Record<DiscordSettings>& json_record(std::type_identity<DiscordSettings>);
void write_json(std::string& out, const DiscordSettings& settings);

}  // namespace discord

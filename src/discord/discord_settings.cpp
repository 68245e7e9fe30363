/*
 * Turns DiscordSettings into JSON and back. The record lists the keys for reading and write_json
 * writes the same six in the same order, so what is written can be read again; a new field belongs
 * in both lists.
 */
#include "discord/discord_settings.h"

#include "json/writer.h"

namespace discord {

const json::Record<DiscordSettings>& json_record(std::type_identity<DiscordSettings>) {
  // Built at the first call and kept, since callers receive a reference to it. The order matters:
  // settings given as an array are matched by position.
  static const json::Record<DiscordSettings> record{
      "DiscordSettings",
      {
          json::required("token", &DiscordSettings::token),
          json::required("application_id", &DiscordSettings::application_id),
          json::required("guild_id", &DiscordSettings::guild_id),
          json::required("channel_id", &DiscordSettings::channel_id),
          json::required("base_url", &DiscordSettings::base_url),
          json::required("model", &DiscordSettings::model),
      }};
  return record;
}

void write_json(std::string& out, const DiscordSettings& settings) {
  json::ObjectWriter(out)
      .field("token", settings.token)
      .field("application_id", settings.application_id)
      .field("guild_id", settings.guild_id)
      .field("channel_id", settings.channel_id)
      .field("base_url", settings.base_url)
      .field("model", settings.model)
      .end();
}

}  // namespace discord

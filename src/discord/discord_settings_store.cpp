/*
 * Loads and stores the bot's settings through one table, kRows, that ties each database key to its
 * field. Storing normalises the input, collects all problems and only then writes row by row,
 * sealing the token on the way. Loading walks the same table and opens the token at the end.
 * Callers on both sides see the token in clear.
 */
#include "discord/discord_settings_store.h"

#include "base/format.h"
#include "discord/discord_rules.h"
#include "discord/token_seal.h"
#include "net/http_client.h"
#include "text/whitespace.h"

namespace discord {
namespace {

// Also marks the row whose value is sealed before it is written.
constexpr std::string_view kTokenKey = "discord_bot_token";

// The pointer to member lets one loop serve all fields; save_failure goes in front of the cause
// when that row cannot be written.
struct Row {
  std::string_view key;
  std::string DiscordSettings::*field;
  std::string_view save_failure;
};

// In the order they are read and written.
constexpr Row kRows[] = {
    {kTokenKey, &DiscordSettings::token, "Failed to save the Discord token: "},
    {"discord_application_id", &DiscordSettings::application_id, "Failed to save the application id: "},
    {"discord_guild_id", &DiscordSettings::guild_id, "Failed to save the server id: "},
    {"discord_channel_id", &DiscordSettings::channel_id, "Failed to save the channel ids: "},
    {"discord_ollama_base_url", &DiscordSettings::base_url, "Failed to save the Ollama address: "},
    {"discord_ollama_model", &DiscordSettings::model, "Failed to save the model: "},
};

// Ids from split_channel_ids hold no comma, so splitting the joined text gives the same list
// again.
std::string joined(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) {
    if (!out.empty()) out.push_back(',');
    out += id;
  }
  return out;
}

// Must run before problems_of, which expects trimmed values and does not trim the application and
// server ids itself.
DiscordSettings normalised(const DiscordSettings& given) {
  DiscordSettings settings;
  settings.token = text::trim(given.token);
  settings.application_id = text::trim(given.application_id);
  settings.guild_id = text::trim(given.guild_id);
  settings.channel_id = joined(split_channel_ids(given.channel_id));
  std::string_view address = text::trim(given.base_url);
  while (address.ends_with('/')) address.remove_suffix(1);
  settings.base_url = address.empty() ? std::string(kDefaultModelServer) : std::string(address);
  settings.model = text::trim(given.model);
  return settings;
}

// An empty result means the settings may be stored. Problems come in field order, one for each bad
// channel id. The server id may be empty and the model is not checked; the token's text is never
// quoted.
std::vector<std::string> problems_of(const DiscordSettings& s) {
  std::vector<std::string> problems;
  if (s.token.empty()) {
    problems.emplace_back("Paste the bot token from the Developer Portal.");
  } else if (!looks_like_bot_token(s.token)) {
    problems.emplace_back("That doesn't look like a bot token \u2014 copy it again from Bot \u2192 Reset Token.");
  }
  if (s.application_id.empty()) {
    problems.emplace_back("The application id is needed to build the invite link.");
  } else if (!is_discord_id(s.application_id)) {
    problems.emplace_back("The application id should be the 18-19 digit number under General Information.");
  }
  if (!s.guild_id.empty() && !is_discord_id(s.guild_id)) {
    problems.emplace_back("The server id should be the 18-19 digit number from Copy Server ID.");
  }
  const std::vector<std::string> channels = split_channel_ids(s.channel_id);
  if (channels.empty()) problems.emplace_back("Add at least one channel id the bot should answer in.");
  for (const std::string& id : channels) {
    if (!is_discord_id(id)) problems.push_back(not_a_channel_id(id));
  }
  const bool web_scheme = s.base_url.starts_with("http://") || s.base_url.starts_with("https://");
  if (!web_scheme || !net::parse_url(s.base_url)) {
    problems.emplace_back("The Ollama address must start with http:// or https://.");
  }
  return problems;
}

}  // namespace

ov::Outcome<DiscordSettings> load_discord_settings(db::Database& database, const std::filesystem::path& key_file) {
  DiscordSettings settings;
  for (const Row& row : kRows) {
    auto stored = database.get_setting(row.key);
    if (!stored) return std::unexpected(stored.error().text());
    // The outer result tells whether the read worked, the inner one whether the key exists. Only a
    // missing address takes the default; the other fields stay empty.
    if (*stored) {
      settings.*row.field = std::move(**stored);
    } else if (row.field == &DiscordSettings::base_url) {
      settings.base_url = kDefaultModelServer;
    }
  }
  // The key file is needed only for a sealed token; for any other value it is not touched.
  if (is_sealed(settings.token)) {
    auto key = read_or_create_secret_key(key_file);
    if (!key) return std::unexpected(std::move(key.error()));
    // A token that does not open becomes empty instead of an error, so the other five settings
    // still load.
    settings.token = open_sealed(settings.token, *key).value_or(std::string());
  }
  return settings;
}

ov::Outcome<DiscordSettings> store_discord_settings(db::Database& database, const DiscordSettings& given,
                                                    const std::filesystem::path& key_file) {
  const DiscordSettings settings = normalised(given);
  if (const auto problems = problems_of(settings); !problems.empty()) {
    std::string message;
    for (const std::string& problem : problems) {
      if (!message.empty()) message.push_back('\n');
      message += problem;
    }
    return std::unexpected(std::move(message));
  }
  // Rows are written one at a time, and the first failure ends the loop with the earlier rows
  // already stored: if the server id fails, the token and application id stay.
  for (const Row& row : kRows) {
    // A copy, so that sealing changes what is written but not the settings returned.
    std::string value = settings.*row.field;
    if (row.key == kTokenKey) {
      auto key = read_or_create_secret_key(key_file);
      // The token is the first row, so a failure of the key or the sealing comes before anything
      // is written.
      if (!key) return ov::prefixed_failure(row.save_failure, key.error());
      auto sealed = seal_token(value, *key);
      if (!sealed) return ov::prefixed_failure(row.save_failure, sealed.error());
      value = std::move(*sealed);
    }
    if (auto written = database.set_setting(row.key, value); !written) {
      return ov::prefixed_failure(row.save_failure, written.error());
    }
  }
  return settings;
}

}  // namespace discord

// The Discord bot's settings as six rows of the settings store. The token is
// kept sealed (token_seal.h) under the user's key file; the other five are
// clear text. Saving normalises and checks every field first, answering all
// problems at once and storing nothing when there is one.
#pragma once

#include <filesystem>

#include "base/outcome.h"
#include "database/database.h"
#include "discord/discord_settings.h"

namespace discord {

// The model server on this machine, the bot's address until one is saved.
inline constexpr std::string_view kDefaultModelServer = "http://127.0.0.1:11434/v1";

// A missing key gives its default; a stored empty value reads as empty. A
// clear token (from before tokens were sealed) reads as itself, and one that
// cannot be opened with this user's key reads as empty, to be pasted again.
// The error is the cause, a storage error's text or the key file's.
ov::Outcome<DiscordSettings> load_discord_settings(db::Database& database, const std::filesystem::path& key_file);

// The settings as stored (normalised, the token in clear), or the whole
// message: the problems joined by line feeds, or the failed write's.
ov::Outcome<DiscordSettings> store_discord_settings(db::Database& database, const DiscordSettings& settings,
                                                    const std::filesystem::path& key_file);

}  // namespace discord

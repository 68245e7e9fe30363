// The shape rules of Discord ids, bot tokens and channel lists, shared by
// saving the settings and checking them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace discord {

// 17 to 20 ASCII digits (the messages speak of 18-19, but Discord uses both ends).
bool is_discord_id(std::string_view text);
// Trimmed: 40 to 200 bytes, no white space anywhere, and at least two
// "."-separated parts of at least 6 bytes each (no empty part).
bool looks_like_bot_token(std::string_view text);
// Split at tabs, line feeds, blanks and ","; pieces trimmed, empty ones and
// repeats dropped, first-seen order kept.
std::vector<std::string> split_channel_ids(std::string_view text);

// "“{}” is not a channel id."
std::string not_a_channel_id(std::string_view id);

}  // namespace discord

/*
 * Judges texts by their shape alone, without asking Discord, and cuts a channel list into ids. The
 * splitter does not check its pieces, so callers pass each one to is_discord_id and word a refusal
 * with not_a_channel_id.
 */
#include "discord/discord_rules.h"

#include <algorithm>

#include "base/format.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace discord {

bool is_discord_id(std::string_view text) {
  return text.size() >= 17 && text.size() <= 20 &&
         std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool looks_like_bot_token(std::string_view text) {
  const std::string_view token = text::trim(text);
  if (token.size() < 40 || token.size() > 200) return false;
  for (std::size_t i = 0; i < token.size();) {
    if (text::is_white_space(text::next_scalar(token, i))) return false;
  }
  std::size_t parts = 0;
  std::string_view rest = token;
  for (;;) {
    const auto dot = rest.find('.');
    // At the last part dot is npos and substr takes all that is left. An empty part, as in "a..b"
    // or after a closing dot, has size 0 and fails here too.
    if (rest.substr(0, dot).size() < 6) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return parts >= 2;
}

std::vector<std::string> split_channel_ids(std::string_view text) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  // Runs one step past the end so that the end of the text closes the last piece like a separator.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\t' && text[i] != '\n' && text[i] != ' ' && text[i] != ',') continue;
    const std::string_view piece = text::trim(text.substr(start, i - start));
    start = i + 1;
    if (piece.empty() || std::ranges::find(ids, piece) != ids.end()) continue;
    ids.emplace_back(piece);
  }
  return ids;
}

std::string not_a_channel_id(std::string_view id) { return ov::format("\u201c{}\u201d is not a channel id.", id); }

}  // namespace discord

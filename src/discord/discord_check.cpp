/*
 * Tries out a Discord bot setup and gathers what it finds in a report. The inputs are checked
 * first, without any request; then up to three GET requests follow in turn, for the bot, the
 * server and the channel. The first failed request ends the check with a message for the user,
 * while doubts that do not prevent an answer become notes in the report.
 */
#include "discord/discord_check.h"

#include <cstdlib>

#include "base/format.h"
#include "discord/discord_rules.h"
#include "json/list_writer.h"
#include "json/reader.h"
#include "json/writer.h"
#include "net/http_client.h"
#include "text/whitespace.h"

namespace discord {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kDiscordApi = "https://discord.com/api/v10";
// Limits each request as a whole, so a full check of three requests may take up to 45 seconds.
constexpr auto kRequestLimit = 15s;
// Discord's answers to these three requests are small objects.
constexpr std::size_t kReplyLimit = 1 << 20;

// The text under `key` of an object, when it is text.
std::optional<std::string> text_at(const json::Value& reply, std::string_view key) {
  // A reply that is not an object, a missing key and a null or non-text value all answer none, so
  // callers need no checks of their own.
  const json::Value* value = reply.is_object() ? reply.find(key) : nullptr;
  if (!value || !value->is_string()) return std::nullopt;
  return value->as_string();
}

bool is_true_at(const json::Value& reply, std::string_view key) {
  const json::Value* value = reply.is_object() ? reply.find(key) : nullptr;
  // Only a JSON true counts; a missing key reads as false.
  return value && value->is_bool() && value->as_bool();
}

// One GET with the bot's token: the parsed body of a 200 reply, or the
// message. The client's own words never hold the token: it travels only in
// the Authorization header, which a value with control characters never
// reaches (the request is refused first).
ov::Outcome<json::Value> discord_get(std::string_view api_base, std::string_view token, std::string_view path) {
  net::HttpRequest request;
  request.url = std::string(api_base) + std::string(path);
  request.headers = {{"Authorization", "Bot " + std::string(token)}, {"User-Agent", "Ostravellium-Pro (local app)"}};
  request.total_limit = kRequestLimit;
  request.max_reply_bytes = kReplyLimit;
  auto reply = net::perform(request);
  // The stage decides the wording: a request that could not be set up, a reply that could not be
  // received, and otherwise a connection problem, the one case where the user is told to check the
  // connection.
  if (!reply) {
    if (reply.error().stage == net::HttpStage::Setup) {
      return std::unexpected(ov::format("Could not start the Discord request: {}", reply.error().description));
    }
    if (reply.error().stage == net::HttpStage::Receive) {
      return std::unexpected("Discord sent a reply this app could not read.");
    }
    return std::unexpected(
        ov::format("Could not reach Discord: {}. Check your connection.", reply.error().description));
  }
  // Any status but 200 is turned into a message before the body is looked at, so an error body is
  // never parsed.
  if (reply->status != 200) return std::unexpected(describe_discord_status(reply->status));
  auto parsed = json::parse(reply->body);
  if (!parsed) return std::unexpected("Discord sent a reply this app could not read.");
  return std::move(*parsed);
}

}  // namespace

void write_json(std::string& out, const DiscordCheckReport& report) {
  json::ObjectWriter(out)
      .field("bot_name", report.bot_name)
      .field("bot_id", report.bot_id)
      .field("guild_name", report.guild_name)
      .field("channel_name", report.channel_name)
      .field("channel_guild_id", report.channel_guild_id)
      .field("notes", report.notes)
      .end();
}

std::string configured_discord_api() {
  // The variable is read on each call; when it is unset or empty the public address is used.
  const char* test_api = std::getenv("OSTRAVELLIUM_TEST_DISCORD_API");
  return test_api && *test_api ? test_api : std::string(kDiscordApi);
}

// The numbers with their own advice are those a wrong token, missing rights, a wrong id or too
// many requests lead to; the rest share one general text.
std::string describe_discord_status(long status) {
  switch (status) {
    case 401:
      return "Discord rejected that bot token (401). Reset it in the Developer Portal and paste the new one.";
    case 403:
      return "Discord accepted the token but the bot can't see that channel (403). Invite it with View Channels and "
             "Read Message History.";
    case 404:
      return "Discord found nothing with that id (404). Check the server and channel ids, and that the bot is in that "
             "server.";
    case 429:
      return "Discord is rate-limiting this connection (429). Wait a minute and try again.";
    default:
      return ov::format("Discord answered with HTTP {}; check the token and ids.", status);
  }
}

ov::Outcome<DiscordCheckReport> run_check_discord_setup(std::string_view token, std::string_view guild_id,
                                                        std::string_view channel_id, std::string_view api_base) {
  if (!looks_like_bot_token(token)) return std::unexpected("Paste a bot token before testing.");
  const std::vector<std::string> channels = split_channel_ids(channel_id);
  if (channels.empty()) return std::unexpected("Add a channel id before testing.");
  // Only the first id is checked. The reference points into `channels`, which stays unchanged to
  // the end of the function.
  const std::string& channel = channels.front();
  // Only an id of digits is ever placed into a request path.
  if (!is_discord_id(channel)) return std::unexpected(not_a_channel_id(channel));

  DiscordCheckReport report;
  // Asked first, because it needs nothing but the token: a rejected token is reported before any
  // server or channel id is tried.
  auto me = discord_get(api_base, token, "/users/@me");
  if (!me) return std::unexpected(std::move(me.error()));
  report.bot_name = text_at(*me, "username").value_or("Unknown bot");
  report.bot_id = text_at(*me, "id").value_or("");
  // A reply without the "bot" field also lands here. It adds a note only, and the check goes on.
  if (!is_true_at(*me, "bot")) {
    report.notes.emplace_back(
        "This token belongs to a user account, not a bot. Create a Bot in the portal and use its token.");
  }

  const std::string guild(text::trim(guild_id));
  // The server id is optional: an empty one skips this request, a malformed one leaves a note, but
  // a well-formed one that Discord refuses ends the check.
  if (!guild.empty() && is_discord_id(guild)) {
    auto server = discord_get(api_base, token, "/guilds/" + guild);
    if (!server) return std::unexpected(std::move(server.error()));
    report.guild_name = text_at(*server, "name");
  } else if (!guild.empty()) {
    report.notes.emplace_back("The server id is not a Discord id, so it was not checked.");
  }

  auto found = discord_get(api_base, token, "/channels/" + channel);
  // The channel id is added to the message, as the user may have entered several.
  if (!found) return std::unexpected(ov::format("{} ({})", found.error(), channel));
  if (auto name = text_at(*found, "name")) report.channel_name = "#" + *name;
  report.channel_guild_id = text_at(*found, "guild_id");

  // Compared only when Discord named a server and the user entered something; a malformed server
  // id differs as well and gets this note besides the earlier one.
  if (report.channel_guild_id && !guild.empty() && *report.channel_guild_id != guild) {
    report.notes.push_back(
        ov::format("That channel belongs to server {} \u2014 the server id above points somewhere else.",
                   *report.channel_guild_id));
  }
  // With three ids entered, the note names the first and says that the other 2 are left for later.
  if (channels.size() >= 2) {
    report.notes.push_back(
        ov::format("Only the first channel ({}) was checked; the other {} will be verified when the bot starts.",
                   channel, channels.size() - 1));
  }
  if (!report.guild_name && guild.empty()) {
    report.notes.emplace_back("No server id saved; the bot works on the channels it is invited to.");
  }
  return report;
}

}  // namespace discord

/*
 * Runs run_check_discord_setup against a loopback server that plays Discord, and compares the
 * report, the error text and the requests that arrived. A test first changes the fixture's table
 * of canned replies, then calls check or report_of, and last reads the server's record of requests
 * through targets(). That record keeps growing for as long as a test runs, so a test that checks
 * several times sees the requests of all its checks together.
 */
#include "discord/discord_check.h"

#include <gtest/gtest.h>

#include <map>

#include "json/list_writer.h"
#include "testing/loopback_http_server.h"

namespace discord {
namespace {

using testing_support::CannedReply;
using testing_support::LoopbackHttpServer;
using testing_support::ReceivedRequest;

// 62 bytes in parts of 24, 6 and 30, so it passes the token shape test: 40 to 200 bytes, and at
// least two parts of 6 bytes or more.
const std::string kToken = "MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz0123";
const std::string kGuild = "223456789012345678";
const std::string kChannel = "323456789012345678";
const std::string kOther = "423456789012345678";

// A fake of Discord's API, version 10, on loopback: each path answers what
// the test put there; anything else is a 404.
class DiscordCheck : public ::testing::Test {
 protected:
  // Every test starts from an account, a server and a channel that agree with each other: the
  // channel's guild_id is kGuild. A check of kGuild and kChannel therefore succeeds without notes
  // until a test replaces or erases a reply.
  DiscordCheck() {
    replies_["/api/v10/users/@me"] = {.body = R"({"id":"111111111111111111","username":"NoteBot","bot":true})"};
    replies_["/api/v10/guilds/" + kGuild] = {.body = R"({"id":")" + kGuild + R"(","name":"Reading Room"})"};
    replies_["/api/v10/channels/" + kChannel] = {.body = R"({"name":"general","guild_id":")" + kGuild + R"("})"};
  }
  // Carries the same /api/v10 prefix as the keys of replies_; a different prefix would turn every
  // reply into the 404 fallback.
  std::string api() const { return server_.base_url() + "/api/v10"; }
  ov::Outcome<DiscordCheckReport> check(std::string_view token, std::string_view guild, std::string_view channels) {
    return run_check_discord_setup(token, guild, channels, api());
  }
  // Gives the report as JSON text, so that one comparison covers all fields, nulls and notes.
  // report.error() is evaluated only when the expectation fails, because an error may not be read
  // from a success; after a failure the empty string lets the test go on.
  std::string report_of(std::string_view guild, std::string_view channels) {
    auto report = check(kToken, guild, channels);
    EXPECT_TRUE(report) << report.error();
    return report ? json::record_text(*report) : std::string();
  }
  // Paths in order of arrival, which shows both what was asked for and what was left out.
  std::vector<std::string> targets() const {
    std::vector<std::string> seen;
    for (const auto& request : server_.requests()) seen.push_back(request.target);
    return seen;
  }

  // Must stay above server_: members are destroyed in reverse order, so the server, whose handler
  // reads this map through the captured pointer, goes first. The handler looks replies up at each
  // request, which is why a test may change them between checks.
  std::map<std::string, CannedReply> replies_;
  LoopbackHttpServer server_{[this](const ReceivedRequest& request) {
    const auto found = replies_.find(request.target);
    return found == replies_.end() ? CannedReply{.status = 404, .body = "{}"} : found->second;
  }};
};

TEST_F(DiscordCheck, ReportsWhatDiscordKnowsWithTheTokenInTheHeaderAlone) {
  // The blanks around the server id must be gone from the request path, which is compared below
  // with the bare id.
  EXPECT_EQ(report_of(" " + kGuild + " ", kChannel),
            R"({"bot_name":"NoteBot","bot_id":"111111111111111111","guild_name":"Reading Room",)"
            R"("channel_name":"#general","channel_guild_id":")" +
                kGuild + R"(","notes":[]})");
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(targets(), (std::vector<std::string>{"/api/v10/users/@me", "/api/v10/guilds/" + kGuild,
                                                 "/api/v10/channels/" + kChannel}));
  // Each of the three requests must carry the token by itself, in the form "Bot " and then the
  // token as given.
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headers.at("authorization"), "Bot " + kToken);
    EXPECT_EQ(request.headers.at("user-agent"), "Ostravellium-Pro (local app)");
    EXPECT_EQ(request.body, "");
  }
}

// One check meets four notes at once. The account lacks "bot":true, "abc" has no id's shape, the
// channel names a server other than "abc", and the list holds more than one channel. A numeric id
// and a null username count as not given, hence the empty bot_id and "Unknown bot".
TEST_F(DiscordCheck, AdvisoryNotesComeInTheOrderTheyArise) {
  replies_["/api/v10/users/@me"] = {.body = R"({"id":7,"username":null})"};
  replies_["/api/v10/channels/" + kChannel] = {.body = R"({"name":"general","guild_id":"999999999999999999"})"};
  EXPECT_EQ(report_of("abc", kChannel + ", " + kOther + " 523456789012345678 " + kOther),
            R"({"bot_name":"Unknown bot","bot_id":"","guild_name":null,"channel_name":"#general",)"
            R"("channel_guild_id":"999999999999999999","notes":[)"
            R"("This token belongs to a user account, not a bot. Create a Bot in the portal and use its token.",)"
            R"("The server id is not a Discord id, so it was not checked.",)"
            "\"That channel belongs to server 999999999999999999 \u2014 the server id above points somewhere else.\","
            R"("Only the first channel ()" +
                kChannel + R"() was checked; the other 2 will be verified when the bot starts."]})");
  // The server id that is no id was not asked for; only the first channel was.
  EXPECT_EQ(targets(), (std::vector<std::string>{"/api/v10/users/@me", "/api/v10/channels/" + kChannel}));

  // A channel reply without name and guild_id still succeeds and leaves both fields null. The
  // blank server id is treated as none given, which earns its own note and no request.
  replies_["/api/v10/channels/" + kChannel] = {.body = R"({"id":"1"})"};
  replies_["/api/v10/users/@me"] = {.body = R"({"id":"1","username":"NoteBot","bot":true})"};
  EXPECT_EQ(report_of("  ", kChannel),
            R"({"bot_name":"NoteBot","bot_id":"1","guild_name":null,"channel_name":null,"channel_guild_id":null,)"
            R"("notes":["No server id saved; the bot works on the channels it is invited to."]})");
}

// Only 200 counts as an answer: 204 is refused although it is a success status, and 302 is
// reported as it stands. Statuses without a text of their own share the general message with the
// number filled in, as 500 does.
TEST_F(DiscordCheck, EachStatusOfTheAccountRequestHasItsMessage) {
  struct Case {
    int status;
    const char* message;
  };
  for (const Case& c :
       {Case{401, "Discord rejected that bot token (401). Reset it in the Developer Portal and paste the new one."},
        Case{403,
             "Discord accepted the token but the bot can't see that channel (403). Invite it with View Channels "
             "and Read Message History."},
        Case{404,
             "Discord found nothing with that id (404). Check the server and channel ids, and that the bot is "
             "in that server."},
        Case{429, "Discord is rate-limiting this connection (429). Wait a minute and try again."},
        Case{500, "Discord answered with HTTP 500; check the token and ids."},
        Case{204, "Discord answered with HTTP 204; check the token and ids."},
        Case{302, "Discord answered with HTTP 302; check the token and ids."}}) {
    replies_["/api/v10/users/@me"] = {.status = c.status, .body = "{}"};
    auto report = check(kToken, kGuild, kChannel);
    ASSERT_FALSE(report) << c.status;
    EXPECT_EQ(report.error(), c.message);
  }
  // A failed step ends the check: nothing after the account was asked for.
  EXPECT_EQ(targets().size(), 7u);
}

TEST_F(DiscordCheck, AFailedServerRequestEndsTheCheckAndAFailedChannelNamesTheChannel) {
  // With its entry gone, the server's path falls to the handler's 404.
  replies_.erase("/api/v10/guilds/" + kGuild);
  auto report = check(kToken, kGuild, kChannel);
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error(), describe_discord_status(404));
  EXPECT_EQ(targets(), (std::vector<std::string>{"/api/v10/users/@me", "/api/v10/guilds/" + kGuild}));

  // An empty server id skips the request that would still answer 404, so the check gets as far as
  // the channel. Its failure adds the channel id in parentheses, which the server's failure above
  // does not have.
  replies_["/api/v10/channels/" + kChannel] = {.status = 403, .body = "{}"};
  report = check(kToken, "", kChannel);
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error(), describe_discord_status(403) + " (" + kChannel + ")");

  // The status is left at its default, as in the good replies, so it is the body that makes this
  // step fail.
  replies_["/api/v10/channels/" + kChannel] = {.body = "<html>not json"};
  report = check(kToken, "", kChannel);
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error(), "Discord sent a reply this app could not read. (" + kChannel + ")");
}

TEST_F(DiscordCheck, UnusableInputIsRefusedBeforeAnyRequest) {
  struct Case {
    std::string token;
    std::string channels;
    const char* message;
  };
  // The token is judged before the channels. " , \n" holds separators alone and so splits into no
  // channel at all. In "general " and kChannel the first piece is refused even though a good id
  // follows. The last case matters because the channel id becomes part of the request path, where
  // slashes and dots would lead to a different address.
  for (const Case& c : {Case{"", kChannel, "Paste a bot token before testing."},
                        Case{"too.short.token", kChannel, "Paste a bot token before testing."},
                        Case{kToken, " , \n", "Add a channel id before testing."},
                        Case{kToken, "general " + kChannel, "\u201cgeneral\u201d is not a channel id."},
                        Case{kToken, "../../users/@me", "\u201c../../users/@me\u201d is not a channel id."}}) {
    auto report = check(c.token, kGuild, c.channels);
    ASSERT_FALSE(report) << c.message;
    EXPECT_EQ(report.error(), c.message);
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(DiscordCheck, ATokenThatWouldBreakTheHeaderIsNeverSentNorShown) {
  // The shape test trims the token and lets a control character that is no
  // white space pass; the header would carry the token as given.
  for (const std::string& token :
       {kToken + "\n", std::string("MTIzNDU2Nzg5MDEy\x01MzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz")}) {
    auto report = check(token, kGuild, kChannel);
    ASSERT_FALSE(report);
    EXPECT_TRUE(report.error().starts_with("Could not reach Discord: ")) << report.error();
    EXPECT_TRUE(report.error().ends_with(". Check your connection.")) << report.error();
    // "GaBcDe" is the middle part of both tokens, so finding it would mean that the message quotes
    // the token.
    EXPECT_EQ(report.error().find("GaBcDe"), std::string::npos) << report.error();
  }
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(DiscordCheck, AnUnreachableServiceIsSaidSo) {
  // The server lives only inside the inner block. Its address is kept and used after it is gone,
  // when nothing answers there any more.
  std::string closed;
  {
    LoopbackHttpServer gone([](const ReceivedRequest&) { return CannedReply{}; });
    closed = gone.base_url() + "/api/v10";
  }
  auto report = run_check_discord_setup(kToken, kGuild, kChannel, closed);
  ASSERT_FALSE(report);
  EXPECT_TRUE(report.error().starts_with("Could not reach Discord: ")) << report.error();
  EXPECT_TRUE(report.error().ends_with(". Check your connection.")) << report.error();
}

}  // namespace
}  // namespace discord

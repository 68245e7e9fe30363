/*
 * Runs the three Discord commands through the fixture's call path against a loopback server that
 * stands in for the Discord API. Saved settings are followed from the raw arguments to the answer,
 * the read-back and the stored row; the check is judged by the server's replies and the requests
 * it recorded. The environment variable that points at the server is set and cleared for each
 * test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "testing/command_test_fixture.h"
#include "testing/loopback_http_server.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::CannedReply;
using testing_support::ReceivedRequest;

const std::string kToken = "MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz0123";

// Splices the two values in unescaped, so they must hold no quote or backslash. The trailing slash
// in base_url and the unknown key "extra" do not survive the save.
std::string settings_args(std::string_view token, std::string_view channels) {
  return R"({"settings":{"token":")" + std::string(token) +
         R"(","application_id":"123456789012345678","guild_id":"","channel_id":")" + std::string(channels) +
         R"(","base_url":"http://127.0.0.1:11434/v1/","model":"llama3","extra":[1]}})";
}

class DiscordCommands : public CommandTest {
 protected:
  // server_ is a member, so it is already built when this body runs and its address can be put in
  // the variable.
  DiscordCommands() { ::setenv("OSTRAVELLIUM_TEST_DISCORD_API", (server_.base_url() + "/api/v10").c_str(), 1); }
  ~DiscordCommands() override { ::unsetenv("OSTRAVELLIUM_TEST_DISCORD_API"); }

  testing_support::LoopbackHttpServer server_{[](const ReceivedRequest& request) {
    if (request.target == "/api/v10/users/@me")
      return CannedReply{.body = R"({"id":"5","username":"NoteBot","bot":true})"};
    if (request.target == "/api/v10/channels/323456789012345678") return CannedReply{.body = R"({"name":"general"})"};
    // A channel the server does not know, such as 999999999999999999, gets a 404.
    return CannedReply{.status = 404, .body = "{}"};
  }};
};

TEST_F(DiscordCommands, SettingsAreSavedNormalisedWithTheTokenSealedAndReadBack) {
  EXPECT_EQ(
      call("get_discord_settings"),
      R"({"ok":{"token":"","application_id":"","guild_id":"","channel_id":"","base_url":"http://127.0.0.1:11434/v1","model":""}})");
  const std::string stored =
      R"({"token":")" + kToken +
      R"(","application_id":"123456789012345678","guild_id":"","channel_id":"323456789012345678,423456789012345678","base_url":"http://127.0.0.1:11434/v1","model":"llama3"})";
  // The leading space of the token goes, and the two channel ids, parted by a space and ended by a
  // comma, come back joined by a single comma.
  EXPECT_EQ(call("save_discord_settings", settings_args(" " + kToken, "323456789012345678 423456789012345678,")),
            R"({"ok":)" + stored + "}");
  EXPECT_EQ(call("get_discord_settings"), R"({"ok":)" + stored + "}");
  const auto token_rows =
      testing_support::texts(db(), "SELECT value FROM app_settings WHERE key = 'discord_bot_token'");
  ASSERT_EQ(token_rows.size(), 1u);
  // The row exists but must not contain the token in plain text.
  EXPECT_EQ(token_rows[0].find(kToken), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat((state_->config_dir / "secret.key").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DiscordCommands, ASaveIsRefusedWholeForAMissingKeyOrAnyProblem) {
  EXPECT_EQ(err("save_discord_settings",
                R"({"settings":{"token":"","application_id":"","guild_id":"","channel_id":"","base_url":""}})"),
            "invalid args `settings` for command `save_discord_settings`: missing field `model`");
  // The list form is read by position, so five values are one short of the six fields.
  EXPECT_EQ(err("save_discord_settings", R"({"settings":["","","","",""]})"),
            "invalid args `settings` for command `save_discord_settings`: invalid length 5, expected struct "
            "DiscordSettings with 6 elements");
  EXPECT_EQ(
      err("save_discord_settings",
          R"({"settings":{"token":"","application_id":"","guild_id":1,"channel_id":"","base_url":"","model":""}})"),
      "invalid args `settings` for command `save_discord_settings`: invalid type: integer `1`, expected a string");
  // Both problems come in one message, one a line, instead of stopping at the first.
  EXPECT_EQ(err("save_discord_settings", settings_args("", "")),
            "Paste the bot token from the Developer Portal.\nAdd at least one channel id the bot should answer in.");
  // Looked at after all four refusals, so a partial write by any of them would show.
  EXPECT_EQ(testing_support::count(db(), "SELECT count(*) FROM app_settings WHERE key LIKE 'discord%'"), 0);
}

TEST_F(DiscordCommands, TheCheckTestsTheValuesItIsGivenNotTheStoredOnes) {
  // The server answers the stored channel with a 404, so a check that used it could not come back
  // with "#general".
  ok("save_discord_settings", settings_args(kToken, "999999999999999999"));
  const std::string other_token = "OTk5OTk5OTk5OTk5OTk5OTk5.HhIiJj.zyxwvutsrqponmlkjihgfedcba9876";
  EXPECT_EQ(
      call("check_discord_setup",
           R"({"token":")" + other_token + R"(","guildId":"","channelId":"323456789012345678"})"),
      R"({"ok":{"bot_name":"NoteBot","bot_id":"5","guild_name":null,"channel_name":"#general",)"
      R"("channel_guild_id":null,"notes":["No server id saved; the bot works on the channels it is invited to."]}})");
  for (const auto& request : server_.requests()) EXPECT_EQ(request.headers.at("authorization"), "Bot " + other_token);
  EXPECT_EQ(err("check_discord_setup", R"({"token":")" + kToken + R"(","guildId":""})"),
            "invalid args `channelId` for command `check_discord_setup`: command check_discord_setup missing required "
            "key channelId");
}

TEST_F(DiscordCommands, AStorageFailureIsPrefixedAndSignedOutCallsAreRefused) {
  testing_support::run_sql(db(), "DROP TABLE app_settings");
  EXPECT_EQ(err("get_discord_settings"), "Failed to read the Discord setup: no such table: app_settings");
  call("profile_logout");
  // No arguments are passed: the sign-in refusal has to come before the missing ones are noticed.
  for (const char* name : {"get_discord_settings", "save_discord_settings", "check_discord_setup"}) {
    EXPECT_EQ(err(name), "Sign in first.") << name;
  }
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace app

/*
 * Saves and loads settings through a database and key file of the fixture's own. What a caller
 * gets back is compared as JSON text, and what really lies in the table is read with plain SQL.
 * The SQL side is needed because load gives the token in clear and so cannot show whether it was
 * stored sealed.
 */
#include "discord/discord_settings_store.h"

#include <gtest/gtest.h>

#include "discord/token_seal.h"
#include "json/list_writer.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace discord {
namespace {

using testing_support::run_sql;
using testing_support::texts;

const std::string kToken = "MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz0123";
const std::string kApp = "123456789012345678";
const std::string kGuild = "223456789012345678";
const std::string kChannel = "323456789012345678";
const std::string kOtherChannel = "423456789012345678";

class DiscordSettingsStore : public ::testing::Test {
 protected:
  // Lies under the fixture's directory, so the tests stay away from a user's real key.
  std::filesystem::path key_file() const { return db_.dir.path() / "config" / "secret.key"; }
  ov::Outcome<DiscordSettings> save(const DiscordSettings& settings) {
    return store_discord_settings(*db_, settings, key_file());
  }
  // A failed load is reported and then replaced by empty settings, so the test can go on. The
  // error is read only in the failing case.
  DiscordSettings load() {
    auto loaded = load_discord_settings(*db_, key_file());
    EXPECT_TRUE(loaded) << loaded.error();
    return loaded.value_or(DiscordSettings{});
  }
  std::vector<std::string> stored_keys() {
    return texts(*db_, "SELECT key FROM app_settings WHERE key LIKE 'discord%' ORDER BY key");
  }
  // "<missing>" tells an absent row from one that holds an empty text, a difference that loading
  // depends on.
  std::string stored(std::string_view key) {
    auto values = texts(*db_, "SELECT value FROM app_settings WHERE key = ?1", {key});
    return values.empty() ? std::string("<missing>") : values.front();
  }
  // Values stand in field order, since this is aggregate initialisation. Settings that pass every
  // check, for tests that change one thing or make a write fail.
  static DiscordSettings good() { return {kToken, kApp, kGuild, kChannel, "http://127.0.0.1:11434/v1", "llama3"}; }

  testing_support::FreshDatabase db_;
};

TEST_F(DiscordSettingsStore, NothingSavedReadsEmptyWithTheLocalModelServer) {
  EXPECT_EQ(
      json::record_text(load()),
      R"({"token":"","application_id":"","guild_id":"","channel_id":"","base_url":"http://127.0.0.1:11434/v1","model":""})");
  // A stored empty address stays empty; only a missing one takes the default.
  run_sql(*db_, "INSERT INTO app_settings (key, value) VALUES ('discord_ollama_base_url', '')");
  EXPECT_EQ(load().base_url, "");
}

TEST_F(DiscordSettingsStore, EveryProblemIsAnsweredAtOnceAndNothingIsStored) {
  struct Case {
    DiscordSettings settings;
    std::string problems;
  };
  const Case cases[] = {
      {{"", " ", "", "  ", "", ""},
       "Paste the bot token from the Developer Portal.\n"
       "The application id is needed to build the invite link.\n"
       "Add at least one channel id the bot should answer in."},
      {{"short.token", "1234567890123456", "abc", "12345678901234567, abc\n1x", "ftp://127.0.0.1/v1", ""},
       "That doesn't look like a bot token \u2014 copy it again from Bot \u2192 Reset Token.\n"
       "The application id should be the 18-19 digit number under General Information.\n"
       "The server id should be the 18-19 digit number from Copy Server ID.\n"
       "\u201c"
       "abc\u201d is not a channel id.\n"
       "\u201c"
       "1x\u201d is not a channel id.\n"
       "The Ollama address must start with http:// or https://."},
      {{kToken, "123456789012345678901", kGuild, kChannel, "HTTP://127.0.0.1/v1", ""},
       "The application id should be the 18-19 digit number under General Information.\n"
       "The Ollama address must start with http:// or https://."},
      {{kToken + " x", kApp, "", kChannel, "http://", ""},
       "That doesn't look like a bot token \u2014 copy it again from Bot \u2192 Reset Token.\n"
       "The Ollama address must start with http:// or https://."},
  };
  for (const Case& c : cases) {
    auto saved = save(c.settings);
    ASSERT_FALSE(saved) << c.problems;
    EXPECT_EQ(saved.error(), c.problems);
    // The last two cases hold a token with this part, which the message must not repeat.
    EXPECT_EQ(saved.error().find("GaBcDe"), std::string::npos);
  }
  // Checked once after all cases: a single row from any of the refused saves would show here.
  EXPECT_TRUE(stored_keys().empty());
}

TEST_F(DiscordSettingsStore, SavedSettingsAreNormalisedAndTheTokenIsSealed) {
  // Each field needs some tidying: blanks and a line feed at the ends, a repeated channel, slashes
  // after the address. The ids of 17 and 20 digits are the shortest and longest allowed.
  const DiscordSettings given{" " + kToken + "\n",
                              " 12345678901234567 ",
                              " 12345678901234567890 ",
                              kChannel + ", " + kOtherChannel + " " + kChannel,
                              " https://models.example:8443/v1/// ",
                              " llama3 "};
  auto saved = save(given);
  ASSERT_TRUE(saved) << saved.error();
  const std::string expected =
      R"({"token":")" + kToken +
      R"(","application_id":"12345678901234567","guild_id":"12345678901234567890","channel_id":")" + kChannel + "," +
      kOtherChannel + R"(","base_url":"https://models.example:8443/v1","model":"llama3"})";
  // Saving answers with the tidied settings and the clear token, and loading must give the same,
  // which proves that the sealed token opens again under the same key file.
  EXPECT_EQ(json::record_text(*saved), expected);
  EXPECT_EQ(json::record_text(load()), expected);
  EXPECT_EQ(stored("discord_channel_id"), kChannel + "," + kOtherChannel);
  const std::string sealed = stored("discord_bot_token");
  EXPECT_TRUE(sealed.starts_with("sealed:v1:")) << sealed;
  EXPECT_EQ(sealed.find(kToken), std::string::npos);

  // An address of slashes alone becomes the local model server.
  DiscordSettings slashes = good();
  // Trimming leaves "///" and removing the slashes leaves nothing, so the default is what gets
  // written to the table, not just what is returned.
  slashes.base_url = " /// ";
  EXPECT_EQ(save(slashes)->base_url, "http://127.0.0.1:11434/v1");
  EXPECT_EQ(stored("discord_ollama_base_url"), "http://127.0.0.1:11434/v1");
}

TEST_F(DiscordSettingsStore, AClearTokenReadsAsItselfUntilTheNextSaveSealsIt) {
  // Written by SQL because a save would seal the token.
  run_sql(*db_, "INSERT INTO app_settings (key, value) VALUES ('discord_bot_token', ?1)", {kToken});
  EXPECT_EQ(load().token, kToken);
  ASSERT_TRUE(save(good()));
  EXPECT_TRUE(is_sealed(stored("discord_bot_token")));
  EXPECT_EQ(load().token, kToken);
}

TEST_F(DiscordSettingsStore, ATokenSealedUnderAnotherKeyReadsAsEmpty) {
  ASSERT_TRUE(save(good()));
  // Without the file the next load works with a different key. The token can then not be opened,
  // but the load succeeds and the clear fields, such as the application id, are still there.
  std::filesystem::remove(key_file());
  const DiscordSettings loaded = load();
  EXPECT_EQ(loaded.token, "");
  EXPECT_EQ(loaded.application_id, kApp);
}

// kept is the number of rows written before the failing one. It rises by one from case to case
// because rows are written in a fixed order and the save stops at the first failure.
TEST_F(DiscordSettingsStore, AFailedWriteNamesItsSettingAndKeepsTheEarlierOnes) {
  struct Case {
    const char* key;
    const char* message;
    std::size_t kept;
  };
  const Case cases[] = {{"discord_bot_token", "Failed to save the Discord token: injected failure", 0},
                        {"discord_application_id", "Failed to save the application id: injected failure", 1},
                        {"discord_guild_id", "Failed to save the server id: injected failure", 2},
                        {"discord_channel_id", "Failed to save the channel ids: injected failure", 3},
                        {"discord_ollama_base_url", "Failed to save the Ollama address: injected failure", 4},
                        {"discord_ollama_model", "Failed to save the model: injected failure", 5}};
  for (const Case& c : cases) {
    // Rows left by the case before would be counted in stored_keys.
    run_sql(*db_, "DELETE FROM app_settings");
    // The trigger fails only the insert of this case's key, so the writes before it go through.
    testing_support::fail_writes(*db_, "app_settings", "INSERT", std::string("NEW.key = '") + c.key + "'");
    auto saved = save(good());
    ASSERT_FALSE(saved) << c.key;
    EXPECT_EQ(saved.error(), c.message);
    EXPECT_EQ(stored_keys().size(), c.kept) << c.key;
    // Were the trigger left in place, the one for the token would stop every later case at the
    // first row, with the wrong message.
    run_sql(*db_, "DROP TRIGGER injected_INSERT_app_settings");
  }
}

}  // namespace
}  // namespace discord

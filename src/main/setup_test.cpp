#include "main/setup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "testing/serve_process.h"
#include "testing/temp_dir.h"
#include "profiles/profile_store.h"

namespace app {
namespace {

// Points the XDG folders into a temporary home for one test and puts the
// process environment back afterwards.
class SetupTest : public ::testing::Test {
 protected:
  SetupTest() {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("XDG_DATA_HOME", (home_.path() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
  }
  ~SetupTest() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

  static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD"};
  testing_support::TempDir home_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(SetupTest, ReadsTheInitialPasswordOnceAndTakesItOutOfTheEnvironment) {
  setenv("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD", "Setup-Initial-42", 1);
  auto state = setup_app();
  ASSERT_TRUE(state) << state.error();
  // No child process started from here on inherits it.
  EXPECT_EQ(getenv("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD"), nullptr);
  EXPECT_TRUE((*state)->initial_password.matches_ignoring_ascii_case("Setup-Initial-42"));
  EXPECT_EQ((*state)->data_dir, home_.path() / "data" / "com.ostravellium.pro");
  EXPECT_EQ((*state)->session.profile_id(), std::nullopt);
  EXPECT_EQ(profiles::count_profiles(*(*state)->db), 1);

  // The second start finds the administrator; the setting is then optional.
  state->reset();
  auto again = setup_app();
  ASSERT_TRUE(again) << again.error();
  EXPECT_FALSE((*again)->initial_password.given());
  EXPECT_EQ(profiles::count_profiles(*(*again)->db), 1);
}

TEST(SetupProcess, TheInitialPasswordIsGoneFromTheProcessEnvironmentBlock) {
  // The running program, started with the password in its environment.
  testing_support::ServeProcess serve;
  std::ifstream file("/proc/" + std::to_string(serve.pid()) + "/environ", std::ios::binary);
  ASSERT_TRUE(file) << "cannot read the program's environment";
  const std::string environment((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(environment.find("XDG_DATA_HOME="), std::string::npos);
  EXPECT_EQ(environment.find(testing_support::kAdminPassword), std::string::npos);
  // It still signed the administrator up with it.
  EXPECT_NE(serve.sign_in_as_admin().find(R"({"ok":)"), std::string::npos);
}

}  // namespace
}  // namespace app

/*
 * Tests where the initial password is read from and how its holder compares, copies and moves it.
 * The reading tests use a temporary configuration folder and the real process environment, so the
 * variable is cleared before and after each one.
 */
#include "profiles/initial_password.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace profiles {
namespace {

// Spelled out instead of using the header's constant, so that renaming the variable by accident
// fails here.
constexpr const char* VARIABLE = "OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD";

class InitialPasswordSetting : public ::testing::Test {
 protected:
  // A value inherited from the shell running the tests would otherwise win over the file.
  void SetUp() override { unsetenv(VARIABLE); }
  void TearDown() override { unsetenv(VARIABLE); }

  void write_file(std::string_view contents) {
    // Opening truncates, so each call replaces the earlier contents. Binary mode keeps the line
    // ends as given.
    std::ofstream out(config.path() / "initial_admin_password", std::ios::binary);
    out << contents;
  }

  // Reduces the three outcomes to one string for comparison. A failed read is recorded by EXPECT,
  // which does not stop the test, so a marker is returned before the missing value could be
  // touched.
  std::string read_text() {
    auto read = read_initial_admin_password(config.path());
    EXPECT_TRUE(read.has_value()) << (read ? "" : read.error());
    if (!read) return "<error>";
    return read->given() ? std::string(read->text()) : "<none>";
  }

  testing_support::TempDir config;
};

TEST_F(InitialPasswordSetting, TheVariableWinsAndIsRemovedFromTheEnvironment) {
  // The trailing newline is deliberate: only the file loses a line end, the variable is taken as
  // it is.
  setenv(VARIABLE, " from the environment\n", 1);
  write_file("from the file");
  EXPECT_EQ(read_text(), " from the environment\n");  // taken exactly
  EXPECT_EQ(getenv(VARIABLE), nullptr);
  // Read once: a second reading finds only the file.
  EXPECT_EQ(read_text(), "from the file");
}

TEST_F(InitialPasswordSetting, AnEmptyVariableFallsBackToTheFileAndIsRemoved) {
  setenv(VARIABLE, "", 1);
  write_file("from the file");
  EXPECT_EQ(read_text(), "from the file");
  EXPECT_EQ(getenv(VARIABLE), nullptr);
}

TEST_F(InitialPasswordSetting, TheFileLosesExactlyOneLineEnd) {
  struct Case {
    std::string contents;
    const char* expected;
  };
  // Blanks and tabs belong to the password; a file with nothing but a line end gives none.
  const Case cases[] = {
      {"secret", "secret"},     {"secret\n", "secret"},         {"secret\r\n", "secret"}, {"secret\n\n", "secret\n"},
      {"secret\r", "secret\r"}, {" secret \t\n", " secret \t"}, {"\n", "<none>"},         {"", "<none>"},
  };
  for (const Case& c : cases) {
    write_file(c.contents);
    EXPECT_EQ(read_text(), c.expected) << c.contents;
  }
}

TEST_F(InitialPasswordSetting, NeitherSourceIsNone) { EXPECT_EQ(read_text(), "<none>"); }

TEST_F(InitialPasswordSetting, AFileThatCannotBeReadIsAnError) {
  // A directory in the file's place fails to read for every user, whereas permission bits would
  // not stop root.
  std::filesystem::create_directory(config.path() / "initial_admin_password");
  auto read = read_initial_admin_password(config.path());
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error(), "Could not read " + (config.path() / "initial_admin_password").string() + ": Is a directory");
}

TEST(InitialPassword, ComparesIgnoringOnlyAsciiCase) {
  // The last letter lies outside ASCII, so its lower-case and capital forms count as different
  // although the rest matches in any case.
  const InitialPassword initial(std::string("Start-Here\u00e9"));
  EXPECT_TRUE(initial.given());
  EXPECT_TRUE(initial.matches_ignoring_ascii_case("START-HERE\u00e9"));
  EXPECT_FALSE(initial.matches_ignoring_ascii_case("START-HERE\u00c9"));
  EXPECT_FALSE(initial.matches_ignoring_ascii_case("Start-Here"));
  // None matches nothing, not even an empty password.
  EXPECT_FALSE(InitialPassword().matches_ignoring_ascii_case(""));
  EXPECT_FALSE(InitialPassword(std::string()).given());
}

TEST(InitialPassword, CopiesAndMovesKeepTheValue) {
  InitialPassword original(std::string("Start-Here"));
  // The copy has its own value, so moving from the original afterwards does not affect it.
  InitialPassword copy = original;
  EXPECT_EQ(copy.text(), "Start-Here");
  InitialPassword moved = std::move(original);
  EXPECT_EQ(moved.text(), "Start-Here");
  EXPECT_FALSE(original.given());  // NOLINT: the moved-from value is none
  copy = InitialPassword();
  EXPECT_FALSE(copy.given());
}

}  // namespace
}  // namespace profiles

// The open_external row with the launcher a shell puts in the state: its
// argument, the sign-in its row asks for and its answer. The address
// checks themselves are the launcher's tests.
#include <gtest/gtest.h>

#include "testing/command_test_fixture.h"
#include <set>

#include "shell/launcher/launcher.h"
#include "testing/recording_launcher.h"

namespace app {
namespace {

class OpenExternalCommand : public CommandTest {
 protected:
  // Puts the real function in the state, so a call runs through the dispatcher, the address checks
  // and the start of a process.
  OpenExternalCommand() { state_->open_external = shell::open_external; }

  // The fixture is built anew for each test, so the records counted are those of that test alone.
  testing_support::RecordingLauncher launcher_;
};

TEST_F(OpenExternalCommand, OpensAnAcceptedAddressAndAnswersNull) {
  EXPECT_EQ(call("open_external", R"({"url":"https://example.com/a?b=1"})"), R"({"ok":null})");
  EXPECT_EQ(call("open_external", R"({"url":"http://example.org/"})"), R"({"ok":null})");
  const auto records = launcher_.wait_for(2);
  ASSERT_EQ(records.size(), 2u);
  // Two launchers may record in either order, so the addresses are compared without regard to it.
  std::multiset<std::string> addresses;
  for (const auto& r : records) {
    ASSERT_EQ(r.arguments.size(), 1u);
    addresses.insert(r.arguments[0]);
  }
  EXPECT_EQ(addresses, (std::multiset<std::string>{"https://example.com/a?b=1", "http://example.org/"}));
}

// Only a launcher that fails to start gets the prefix "The browser could not be opened: "; a
// failed check is passed on as it is.
TEST_F(OpenExternalCommand, RefusalsAreWholeSentencesWithoutAPrefix) {
  EXPECT_EQ(err("open_external", R"({"url":""})"), "That link is not a usable address.");
  EXPECT_EQ(err("open_external", R"({"url":"https://a b"})"), "That link has characters a web address cannot contain.");
  EXPECT_EQ(err("open_external", R"({"url":"ftp://example.com/"})"), "Only web links can be opened from the app.");
  EXPECT_TRUE(launcher_.records().empty());
}

// A missing key and an explicit null differ: null counts as a value that is present but of the
// wrong type.
TEST_F(OpenExternalCommand, TheArgumentMustBeText) {
  EXPECT_EQ(err("open_external", "{}"),
            "invalid args `url` for command `open_external`: command open_external missing required key url");
  EXPECT_EQ(err("open_external", R"({"url":5})"),
            "invalid args `url` for command `open_external`: invalid type: integer `5`, expected a string");
  EXPECT_EQ(err("open_external", R"({"url":null})"),
            "invalid args `url` for command `open_external`: invalid type: null, expected a string");
}

TEST_F(OpenExternalCommand, SignedOutItIsRefusedBeforeAnythingStarts) {
  // The fixture starts signed in, as the tests above rely on, so the session is taken away here.
  state_->session.clear();
  EXPECT_EQ(err("open_external", R"({"url":"https://example.com/"})"), "Sign in first.");
  // Without `url` this would be an argument refusal; the sign-in answer shows that the session is
  // looked at first.
  EXPECT_EQ(err("open_external", "{}"), "Sign in first.");
  EXPECT_TRUE(launcher_.records().empty());
}

}  // namespace
}  // namespace app

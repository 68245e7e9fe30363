// The page's file pickers open the window's own file chooser, titled by what
// it picks and with the page's English words on its buttons. Worked as a
// person does (the accessibility bus, real key presses) with no WebDriver
// session: under one the web view answers a file chooser itself and the
// window never sees it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "json/reader.h"
#include "testing/accessible_dialog.h"
#include "testing/desktop_driver.h"
#include "testing/serve_process.h"
#include "testing/session_bus.h"
#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace shell {
namespace {

using namespace std::chrono_literals;

TEST(DesktopFileChooser, TheTemplatesImportOpensAChooserTitledByWhatItPicksWithEnglishButtons) {
  if (!testing_support::find_program("xvfb-run") || !testing_support::session_bus_available() ||
      !testing_support::accessible_dialogs_available()) {
    GTEST_SKIP() << "xvfb-run, dbus-daemon or python3 with its AT-SPI bindings is not installed";
  }
  testing_support::TempDir home;
  const std::string ok = R"({"ok":)";
  const std::string password = "Choosers-Name-Things-9";
  {
    // The administrator, with a password of their own and the notes' screens.
    testing_support::ServeProcess serve(home.path());
    ASSERT_TRUE(serve.sign_in_as_admin().starts_with(ok));
    ASSERT_TRUE(serve
                    .call("profile_change_password", std::string(R"({"currentPassword":")") +
                                                         testing_support::kAdminPassword + R"(","newPassword":")" +
                                                         password + R"("})")
                    .starts_with(ok));
    ASSERT_TRUE(serve.call("profile_set_features", R"({"features":["documents"]})").starts_with(ok));
    ASSERT_EQ(serve.stop(), 0);
  }
  testing_support::SessionBus bus;
  auto env = testing_support::serve_environment(home.path());
  env["HOME"] = home.path().string();
  env["XDG_CACHE_HOME"] = (home.path() / "cache").string();
  env["DBUS_SESSION_BUS_ADDRESS"] = bus.address();
  env["GDK_BACKEND"] = "x11";
  env["WAYLAND_DISPLAY"] = "";
  // The window and the helper on one display; the window is ended once the
  // helper is done with it.
  const std::string script =
      "\"$0\" & program=$!; /usr/bin/python3 \"$1\" --password \"$2\" --deadline-ms \"$3\""
      " --press 'All Documents*' 'Import Markdown'; status=$?; kill $program; wait $program; exit $status";
  const std::string deadline = std::to_string(std::chrono::milliseconds(testing_support::kDeadline).count());
  const auto run = testing_support::run_under_xvfb(
      {"/bin/sh", "-c", script, OSTRAVELLIUM_DESKTOP_PATH,
       std::string(OSTRAVELLIUM_TESTDATA_DIR) + "/open_file_chooser.py", password, deadline},
      env, std::chrono::milliseconds(testing_support::kDeadline) + 30s);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const auto seen = json::parse(run.out.substr(0, run.out.find('\n')));
  ASSERT_TRUE(seen && seen->find("name")) << run.out;
  EXPECT_EQ(seen->find("name")->as_string(), "Import Markdown files") << run.out;
  bool open = false;
  bool cancel = false;
  for (const json::Value& button : seen->find("buttons")->as_array()) {
    open = open || button.as_string() == "Open";
    cancel = cancel || button.as_string() == "Cancel";
  }
  EXPECT_TRUE(open && cancel) << run.out;
}

}  // namespace
}  // namespace shell

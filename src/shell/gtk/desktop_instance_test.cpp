// The desktop program as the user's session sees it: one program per user,
// its window tied to the desktop entry by class, one program per data folder
// whichever shell holds it, and a start-up failure told in a dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "json/writer.h"
#include "profiles/initial_password.h"
#include "testing/desktop_driver.h"
#include "testing/serve_process.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using namespace std::chrono_literals;

std::map<std::string, std::string> desktop_environment(const std::filesystem::path& home) {
  return {{"HOME", home.string()},
          {"XDG_DATA_HOME", (home / "data").string()},
          {"XDG_CONFIG_HOME", (home / "config").string()},
          {"XDG_CACHE_HOME", (home / "cache").string()},
          {"OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD", testing_support::kAdminPassword},
          {"GDK_BACKEND", "x11"},
          {"WAYLAND_DISPLAY", ""}};
}

bool have_session_tools() {
  return testing_support::find_program("xvfb-run") && testing_support::find_program("dbus-run-session") &&
         testing_support::find_program("xwininfo") && testing_support::find_program("xprop");
}

// Inside one session bus and one X server: the first program, and once its
// window shows, a second launch; then what the X server holds. Each line it
// prints is one finding the test reads.
constexpr const char* kTwoLaunches = R"sh(
program="$1"
"$program" & first=$!
shown=
for i in $(seq 1 600); do
  if xwininfo -root -tree | grep -q '"Ostravellium Pro"'; then shown=yes; break; fi
  sleep 0.1
done
echo "first window shown: ${shown:-no}"
"$program"
echo "second launch ended with $?"
sleep 1
echo "windows: $(xwininfo -root -tree | grep -c '"Ostravellium Pro"')"
window=$(xwininfo -root -tree | grep '"Ostravellium Pro"' | head -n 1 | awk '{print $1}')
xprop -id "$window" WM_CLASS
kill -0 "$first" && echo "first still running"
kill "$first"
)sh";

TEST(DesktopInstance, ASecondLaunchBringsBackTheOneWindowWhoseClassIsTheDesktopEntrys) {
  if (!have_session_tools()) GTEST_SKIP() << "xvfb-run, dbus-run-session, xwininfo or xprop is not installed";
  testing_support::TempDir home;
  const auto exit = testing_support::run_under_xvfb(
      {"dbus-run-session", "--", "sh", "-c", kTwoLaunches, "sh", OSTRAVELLIUM_DESKTOP_PATH},
      desktop_environment(home.path()), 120s);
  EXPECT_NE(exit.out.find("first window shown: yes\n"), std::string::npos) << exit.out << exit.err;
  EXPECT_NE(exit.out.find("second launch ended with 0\n"), std::string::npos) << exit.out << exit.err;
  EXPECT_NE(exit.out.find("windows: 1\n"), std::string::npos) << exit.out << exit.err;
  EXPECT_NE(exit.out.find(R"(WM_CLASS(STRING) = "com.ostravellium.pro", "com.ostravellium.pro")"), std::string::npos)
      << exit.out;
  EXPECT_NE(exit.out.find("first still running\n"), std::string::npos) << exit.out << exit.err;
}

// Inside one session bus (which carries the accessibility bus) and one X
// server: the program, and what a person sees of its start-up failure. The
// helper reads the dialog as a screen reader does, then the X server's
// windows are listed, then the dialog is closed as a person would. Each line
// printed is one finding the test reads.
constexpr const char* kStartUpFailure = R"sh(
program="$1"; answer="$2"; deadline="$3"
"$program" & started=$!
/usr/bin/python3 "$answer" --name Error --deadline-ms "$deadline"
for window in $(xwininfo -root -tree | grep '"Ostravellium Pro"' | awk '{print $1}'); do
  xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && echo "dialog titled Ostravellium Pro"
done
/usr/bin/python3 "$answer" --name Error --deadline-ms "$deadline" --press Close >/dev/null
wait "$started"
echo "ended with $?"
)sh";

bool have_dialog_tools() { return have_session_tools() && std::filesystem::exists("/usr/bin/python3"); }

struct StartUpFailure {
  const char* what;
  bool served;                    // another program holds the data folder
  bool with_password;             // the installation supplies the initial password
  bool folder_is_a_file = false;  // a file stands where the data folder should be
};

TEST(DesktopInstance, AStartUpFailureIsShownInADialogTitledWithTheProductAndOnStandardErrorAndEndsWith101) {
  if (!have_dialog_tools()) GTEST_SKIP() << "xvfb-run, dbus-run-session, xwininfo, xprop or python3 is not installed";
  for (const StartUpFailure& failure : {StartUpFailure{"a folder that is being served", true, true},
                                        StartUpFailure{"no initial password", false, false},
                                        StartUpFailure{"a file where the data folder should be", false, true, true}}) {
    SCOPED_TRACE(failure.what);
    testing_support::TempDir home;
    std::optional<testing_support::ServeProcess> serve;
    if (failure.served) serve.emplace(home.path());
    auto env = desktop_environment(home.path());
    if (!failure.with_password) env.erase("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD");
    const std::filesystem::path data_dir = home.path() / "data" / "com.ostravellium.pro";
    if (failure.folder_is_a_file) {
      std::filesystem::create_directories(data_dir.parent_path());
      std::ofstream(data_dir) << "not a folder";
    }
    const std::string message =
        failure.folder_is_a_file ? "Failed to set up the application: File exists: " + data_dir.string()
        : failure.served ? "Failed to start: Another Ostravellium Pro program is already using the data folder " +
                               data_dir.string() + "; close it first."
                         : "Failed to prepare the admin profile: " +
                               profiles::missing_initial_password(home.path() / "config" / "com.ostravellium.pro" /
                                                                  "initial_admin_password");
    const auto exit = testing_support::run_under_xvfb(
        {"dbus-run-session", "--", "sh", "-c", kStartUpFailure, "sh", OSTRAVELLIUM_DESKTOP_PATH,
         std::string(OSTRAVELLIUM_TESTDATA_DIR) + "/answer_dialog.py",
         std::to_string(std::chrono::milliseconds(testing_support::kDeadline).count())},
        env, 120s);
    // What a screen reader hears: an alert holding the message and "Close".
    std::string shown = R"({"role": "alert", "name": "Error", "labels": [)";
    json::write_string(shown, message);
    shown += R"(], "fields": [], "buttons": ["Close"]})";
    EXPECT_NE(exit.out.find(shown + "\n"), std::string::npos) << exit.out << exit.err;
    EXPECT_NE(exit.out.find("dialog titled Ostravellium Pro\n"), std::string::npos) << exit.out << exit.err;
    EXPECT_NE(exit.out.find("ended with 101\n"), std::string::npos) << exit.out << exit.err;
    EXPECT_NE(exit.err.find(message + "\n"), std::string::npos) << exit.err;
    if (serve) {
      EXPECT_NE(serve->sign_in_as_admin().find(R"({"ok":)"), std::string::npos);
    }
    if (failure.folder_is_a_file) {
      EXPECT_TRUE(std::filesystem::is_regular_file(data_dir));
    }
  }
}

}  // namespace
}  // namespace shell

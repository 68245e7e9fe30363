// The desktop program as the user's session sees it: one program per user,
// its window tied to the desktop entry by class, and one program per data
// folder whichever shell holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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

TEST(DesktopInstance, ADesktopProgramOnAFolderThatIsBeingServedStopsWithExit101) {
  if (!testing_support::find_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir home;
  testing_support::ServeProcess serve(home.path());
  const auto exit = testing_support::run_under_xvfb({OSTRAVELLIUM_DESKTOP_PATH}, desktop_environment(home.path()));
  EXPECT_EQ(exit.status, 101);
  EXPECT_NE(exit.err.find("Failed to start: Another Ostravellium Pro program is already using the data folder " +
                          serve.data_dir().string() + "; close it first.\n"),
            std::string::npos)
      << exit.err;
  EXPECT_NE(serve.sign_in_as_admin().find(R"({"ok":)"), std::string::npos);
}

}  // namespace
}  // namespace shell

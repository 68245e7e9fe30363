// The desktop program's command line: --version and --help print and end
// before any display is needed; anything else is refused by name.
#include "shell/gtk/desktop_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_config.h"
#include "testing/serve_process.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using Action = DesktopOptions::Action;

struct OptionsCase {
  // These views do not own their characters; the table fills them from string literals, which
  // outlive it.
  std::vector<std::string_view> arguments;
  Action action;
  std::string text;  // the whole text, or its first line for --help
};

TEST(DesktopOptions, VersionAndHelpPrintAndAnythingElseIsRefusedByName) {
  const std::string version = "ostravellium (Ostravellium Pro) " + std::string(config::kVersion) + "\n";
  // Begins with the quote that closes the argument's name, so each case ends its text at the name
  // and appends this.
  const std::string refused = "'\nTry 'ostravellium --help' for more information.\n";
  const OptionsCase cases[] = {
      {{}, Action::OpenWindow, ""},
      {{"--version"}, Action::Print, version},
      {{"--help"}, Action::Print, "Usage: ostravellium [OPTION]\n"},
      {{"--port"}, Action::Refuse, "ostravellium: unexpected argument '--port" + refused},
      {{"notes.md"}, Action::Refuse, "ostravellium: unexpected argument 'notes.md" + refused},
      {{"--version", "--help"}, Action::Refuse, "ostravellium: unexpected argument '--help" + refused},
      {{"--help", "x"}, Action::Refuse, "ostravellium: unexpected argument 'x" + refused},
  };
  for (const OptionsCase& c : cases) {
    const DesktopOptions options = read_desktop_options(c.arguments);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(options.action, c.action);
    // Help is compared by its first line and its two option lines, spacing included, so the rest
    // of its wording can change without breaking the test.
    if (c.text.starts_with("Usage:")) {
      EXPECT_TRUE(options.text.starts_with(c.text)) << options.text;
      EXPECT_NE(options.text.find("  --version  show the version and exit\n"), std::string::npos) << options.text;
      EXPECT_NE(options.text.find("  --help     show this help and exit\n"), std::string::npos) << options.text;
    } else {
      EXPECT_EQ(options.text, c.text);
    }
  }
}

TEST(DesktopOptions, TheProgramPrintsItsVersionWithoutADisplayAndEnds) {
  testing_support::TempDir home;
  auto env = testing_support::serve_environment(home.path());
  // With both display variables empty no window system can be reached, so the expected statuses
  // show that the options were answered before GTK was started.
  env["DISPLAY"] = "";
  env["WAYLAND_DISPLAY"] = "";
  // The first pair spells out its type because the list's element type cannot be deduced from the
  // bare braces that follow.
  for (const auto& [option, status] : {std::pair<std::string, int>{"--version", 0}, {"--help", 0}, {"--bogus", 2}}) {
    SCOPED_TRACE(option);
    const auto exit =
        testing_support::run_serve_to_exit(env, testing_support::kDeadline, OSTRAVELLIUM_DESKTOP_PATH, {option});
    EXPECT_EQ(exit.status, status) << exit.err;
    // The expected output comes from the same parser run in this process, so this checks how the
    // program routes the text, while the table above pins the wording. For --bogus standard output
    // must stay empty, as a refusal goes to standard error.
    EXPECT_EQ(exit.out, read_desktop_options(std::vector<std::string_view>{option}).action == Action::Print
                            ? read_desktop_options(std::vector<std::string_view>{option}).text
                            : "");
  }
  // Nothing was made: no data folder, no window.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "data"));
}

}  // namespace
}  // namespace shell

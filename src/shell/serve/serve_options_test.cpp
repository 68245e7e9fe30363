// The headless program's command line: help asked for is printed on standard
// output and ends with 0; a wrong command line is refused on standard error
// with 2, before anything is set up.
#include "shell/serve/serve_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/serve_process.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

using Action = ServeOptions::Action;

TEST(ServeOptions, PortAndHelpAreReadAndAnythingElseIsRefused) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    int port;
    std::string text;  // the whole text, or the first line of the help
  };
  const std::string usage = "usage: ostravellium-serve [--port N]\n";
  const Case cases[] = {
      {{}, Action::Serve, 0, ""},
      {{"--port", "8123"}, Action::Serve, 8123, ""},
      {{"--port=0"}, Action::Serve, 0, ""},
      {{"--help"}, Action::Print, 0, "Usage: ostravellium-serve [--port N]\n"},
      {{"--port", "70000"}, Action::Refuse, 0, "ostravellium-serve: not a port: 70000\n"},
      {{"--port=8x"}, Action::Refuse, 0, "ostravellium-serve: not a port: 8x\n"},
      {{"--port"}, Action::Refuse, 0, usage},
      {{"--bogus"}, Action::Refuse, 0, usage},
      {{"--help", "--port", "1"}, Action::Refuse, 0, usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : std::string(c.arguments[0]));
    const ServeOptions options = read_serve_options(c.arguments);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.port, c.port);
    if (c.action == Action::Print) {
      EXPECT_TRUE(options.text.starts_with(c.text)) << options.text;
      EXPECT_NE(options.text.find("  --port N "), std::string::npos) << options.text;
      EXPECT_NE(options.text.find("  --help     show this help and exit\n"), std::string::npos) << options.text;
    } else {
      EXPECT_EQ(options.text, c.text);
    }
  }
}

TEST(ServeOptions, TheProgramPrintsHelpOnStandardOutputAndRefusesAWrongOptionOnStandardError) {
  testing_support::TempDir home;
  const auto env = testing_support::serve_environment(home.path());
  const auto help =
      testing_support::run_serve_to_exit(env, testing_support::kDeadline, testing_support::kBuiltServe, {"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out, read_serve_options(std::vector<std::string_view>{"--help"}).text);
  EXPECT_EQ(help.err, "");

  const auto wrong =
      testing_support::run_serve_to_exit(env, testing_support::kDeadline, testing_support::kBuiltServe, {"--bogus"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "usage: ostravellium-serve [--port N]\n");
  // Nothing was set up: no data folder.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "data"));
}

}  // namespace
}  // namespace shell

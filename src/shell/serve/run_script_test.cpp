// The project's run command without a display, run again over a built tree:
// the address of the headless program is the first line of its standard
// output, whatever the set-up and the build said (they speak on standard
// error), so a script can read that one line.
#include <gtest/gtest.h>

#include <string>

#include "testing/serve_process.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

TEST(RunScript, ARunWithoutADisplayPrintsTheAddressAsItsFirstLineOfStandardOutput) {
  testing_support::TempDir home;
  auto env = testing_support::serve_environment(home.path());
  env["DISPLAY"] = "";
  env["WAYLAND_DISPLAY"] = "";
  // This build tree, as it was configured: the run only finds it built.
  env["BUILD_DIR"] = OSTRAVELLIUM_BUILD_DIR;
  env["BUILD_TYPE"] = OSTRAVELLIUM_BUILD_TYPE;
  testing_support::ServeProcess run(home.path(), env, "/bin/bash",
                                    {std::string(OSTRAVELLIUM_SOURCE_DIR) + "/scripts/run.sh"});
  EXPECT_TRUE(run.first_line().starts_with("http://127.0.0.1:")) << run.first_line();
  EXPECT_EQ(run.key().size(), 64u) << run.first_line();
  EXPECT_TRUE(run.sign_in_as_admin().starts_with(R"({"ok":{"id":1,)"));
  EXPECT_EQ(run.stop(), 0);
}

}  // namespace
}  // namespace shell

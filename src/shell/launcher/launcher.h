// Opening a web address in the user's browser: `open_external`'s checks, then
// xdg-open started with the address as its one argument, no shell between.
#pragma once

#include <sys/types.h>

#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace shell {

// The environment variable that names another program to start in place of
// xdg-open. Only tests set it, to record the address instead of opening a
// browser.
inline constexpr const char* kTestLauncherVariable = "OSTRAVELLIUM_TEST_LAUNCHER";

// "xdg-open", or the program the test variable names.
std::string launcher_program();

// Starts the launcher with `address` as its only argument, found on PATH,
// with standard input, output and error on /dev/null, every other descriptor
// closed, a clear signal mask and default signal dispositions. One detached
// thread waits for its end, so it never lingers as a zombie. The child's
// process id, or the system's error text.
ov::Outcome<pid_t> start_launcher(std::string_view address);

// What `open_external` does once the dispatcher has let a signed-in call in
// and its argument is read: the address checks, then the launcher. The error
// is the whole answer text.
ov::Outcome<void> open_external(std::string_view address);

}  // namespace shell

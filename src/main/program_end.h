// How either shell ends after a clean stop (SIGINT, SIGTERM, the window
// closed): the database is folded into its one file and closed, then the
// process ends with the given status. Calls may still wait for answers and
// tasks may still run; nothing of theirs needs undoing (each storage step is
// its own transaction), so the shared state is not torn down under them: a
// storage step they begin now waits until the process has ended.
#pragma once

#include <memory>

#include "main/app_state.h"

namespace app {

// `state` is none when the program stops before its setup step finished.
// A log that could not be emptied is said on standard error; its notes stay
// safe in it, and the status is unchanged.
[[noreturn]] void end_program(const std::shared_ptr<AppState>& state, int status);

}  // namespace app

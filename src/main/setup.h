// The setup step every shell runs once before it delivers the first call:
// the data folder, the database, the administrator profile and the one
// `AppState`.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "base/outcome.h"
#include "main/app_state.h"
#include "main/data_dir_lock.h"

namespace app {

// The state, or the whole start-up failure message ("Failed to initialize
// database: ...", "Failed to prepare the admin profile: ..."), which the
// shell writes to standard error before it ends the process with exit
// status 101. The initial administrator password is read here, once, and
// its environment variable removed.
// The data folder's lock is taken here too ("Failed to start: Another ...
// program is already using the data folder ..."), unless the shell took it
// earlier and hands it over.
ov::Outcome<std::shared_ptr<AppState>> setup_app(std::unique_ptr<DataDirLock> held_lock = nullptr);

// Writes `message` and a line feed to standard error and ends the process
// with exit status 101.
[[noreturn]] void stop_program(const std::string& message);

}  // namespace app

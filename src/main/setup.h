// The setup step every shell runs once before it delivers the first call:
// the data folder, the database, the administrator profile and the one
// `AppState`.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/outcome.h"
#include "main/app_state.h"
#include "main/data_dir_lock.h"

namespace app {

// The data folder, made with its parents, and its lock held: what a program
// needs before it touches anything in the folder.
struct ClaimedDataDir {
  std::filesystem::path path;
  std::unique_ptr<DataDirLock> lock;
};

// Resolves the data folder, makes it private to the user and takes its lock.
// The error is the whole start-up failure message: "Failed to get app data
// dir: ...", "Failed to set up the application: ..." or "Failed to start:
// Another ... program is already using the data folder ...". Two programs on
// one folder would lock each other out of the database; the second stops
// here, before it opens anything.
ov::Outcome<ClaimedDataDir> claim_data_dir();

// The state, or the whole start-up failure message ("Failed to initialize
// database: ...", "Failed to prepare the admin profile: ..."), which the
// shell writes to standard error before it ends the process with exit
// status 101. The initial administrator password is read here, once, and
// its environment variable removed.
// The data folder is claimed here too, unless the shell claimed it earlier
// and hands it over.
ov::Outcome<std::shared_ptr<AppState>> setup_app(std::optional<ClaimedDataDir> claimed = std::nullopt);

// Writes `message` and a line feed to standard error and ends the process
// with exit status 101.
[[noreturn]] void stop_program(const std::string& message);
// Its two halves, for a shell that shows the message in between: the line
// on standard error, and the end with exit status 101.
void report_startup_failure(const std::string& message);
[[noreturn]] void exit_after_startup_failure();

}  // namespace app

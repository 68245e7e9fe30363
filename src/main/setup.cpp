/*
 * Takes the program from nothing to a filled AppState, or to one message saying which step failed.
 * The order matters: the folder is claimed before the database opens, and the database is open
 * before the admin profile and text index are prepared. The state is filled last, so a failure
 * hands out none. The remaining functions print such a message and end the process.
 */
#include "main/setup.h"

#include <cstdio>
#include <cstdlib>

#include "base/outcome.h"
#include "main/app_dirs.h"
#include "main/data_dir_lock.h"
#include "profiles/bootstrap.h"
#include "search/note_search.h"

namespace app {

ov::Outcome<ClaimedDataDir> claim_data_dir() {
  auto data_dir = resolve_data_dir();
  if (!data_dir) return ov::prefixed_failure("Failed to get app data dir: ", data_dir.error());
  if (auto made = create_private_dirs(*data_dir); !made) {
    return ov::prefixed_failure("Failed to set up the application: ", made.error());
  }
  // The folder must exist by now, and the path is moved out only after its last use here.
  auto taken = lock_data_dir(*data_dir);
  if (!taken) return ov::prefixed_failure("Failed to start: ", taken.error());
  return ClaimedDataDir{std::move(*data_dir), std::move(*taken)};
}

ov::Outcome<std::shared_ptr<AppState>> setup_app(std::optional<ClaimedDataDir> claimed) {
  if (!claimed) {
    auto claiming = claim_data_dir();
    if (!claiming) return std::unexpected(std::move(claiming.error()));
    claimed = std::move(*claiming);
  }
  // Refers into `claimed`, which therefore has to stay in place until the path is copied into the
  // state.
  const std::filesystem::path& data_dir = claimed->path;
  auto database = db::Database::open(data_dir);
  if (!database) return ov::prefixed_failure("Failed to initialize database: ", database.error());
  constexpr std::string_view admin_failed = "Failed to prepare the admin profile: ";
  auto config_dir = resolve_config_dir();
  if (!config_dir) return ov::prefixed_failure(admin_failed, "no configuration folder: " + config_dir.error());
  // The installation setting, read once: the environment variable, else the
  // file in the configuration folder. Reading removes the variable from the
  // environment, so no child process inherits it.
  auto initial = profiles::read_initial_admin_password(*config_dir);
  if (!initial) return ov::prefixed_failure(admin_failed, initial.error());
  const auto password_file = profiles::initial_password_file(*config_dir);
  if (auto admin = profiles::ensure_admin_profile(**database, *initial, password_file); !admin) {
    return ov::prefixed_failure(admin_failed, admin.error());
  }
  // Searches use the index once its reading in the background is done.
  search::prepare_text_index(**database);
  auto state = std::make_shared<AppState>();
  state->data_dir = data_dir;
  // The lock now lives as long as the state; left in `claimed`, it would be destroyed on return.
  state->data_dir_lock = std::move(claimed->lock);
  state->config_dir = *config_dir;
  state->db = std::shared_ptr<db::Database>(std::move(*database));
  state->initial_password = std::move(*initial);
  return state;
}

void report_startup_failure(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// _Exit runs no destructors or exit handlers and need not flush streams, hence the explicit flush
// of standard output.
void exit_after_startup_failure() {
  std::fflush(stdout);
  std::_Exit(101);
}

void stop_program(const std::string& message) {
  report_startup_failure(message);
  exit_after_startup_failure();
}

}  // namespace app

/*
 * Fills a new state from one data folder, paths first and then the database, whose opening failure
 * leaves as an exception.
 */
#include "testing/fresh_app_state.h"

#include "testing/fresh_database.h"

namespace testing_support {

std::shared_ptr<app::AppState> fresh_app_state(const std::filesystem::path& data_dir) {
  auto state = std::make_shared<app::AppState>();
  state->data_dir = data_dir;
  state->config_dir = data_dir / "config";
  state->db = open_database(data_dir);
  return state;
}

}  // namespace testing_support

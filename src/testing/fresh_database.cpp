#include "testing/fresh_database.h"

#include <stdexcept>

namespace testing_support {

std::shared_ptr<db::Database> open_database(const std::filesystem::path& dir) {
  auto opened = db::Database::open(dir);
  if (!opened) throw std::runtime_error("opening the test database failed: " + opened.error().message);
  return std::move(*opened);
}

std::shared_ptr<app::AppState> fresh_app_state(const std::filesystem::path& data_dir) {
  auto state = std::make_shared<app::AppState>();
  state->data_dir = data_dir;
  state->db = open_database(data_dir);
  return state;
}

}  // namespace testing_support

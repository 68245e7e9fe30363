#include "main/setup.h"

#include <cstdio>
#include <cstdlib>

#include "main/app_dirs.h"

namespace app {
namespace {

// Makes sure an administrator exists; filled in by the profiles subsystem.
std::expected<void, std::string> prepare_admin_profile(db::Database&) { return {}; }

}  // namespace

std::expected<std::shared_ptr<AppState>, std::string> setup_app() {
  auto data_dir = resolve_data_dir();
  if (!data_dir) return std::unexpected("Failed to get app data dir: " + data_dir.error());
  if (auto made = create_private_dirs(*data_dir); !made) {
    return std::unexpected("Failed to set up the application: " + made.error());
  }
  auto database = db::Database::open(*data_dir);
  if (!database) return std::unexpected("Failed to initialize database: " + database.error().text());
  if (auto admin = prepare_admin_profile(**database); !admin) {
    return std::unexpected("Failed to prepare the admin profile: " + admin.error());
  }
  auto state = std::make_shared<AppState>();
  state->data_dir = *data_dir;
  state->db = std::shared_ptr<db::Database>(std::move(*database));
  return state;
}

void stop_program(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::fflush(stdout);
  std::_Exit(101);
}

}  // namespace app

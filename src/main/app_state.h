// The one application state every command shares: the data folder, the
// shared database handle, the session (the id of the signed-in profile) and
// the installation's initial administrator password, read once at start.
#pragma once

#include <filesystem>
#include <memory>

#include "database/database.h"
#include "profiles/initial_password.h"
#include "profiles/session.h"

namespace app {

struct AppState {
  std::filesystem::path data_dir;
  std::shared_ptr<db::Database> db;
  profiles::Session session;
  // Held in memory only; the password rules refuse it as a new password.
  profiles::InitialPassword initial_password;
};

}  // namespace app

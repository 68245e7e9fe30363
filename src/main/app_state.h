// The one application state every command shares: the data folder, the
// shared database handle and the session (the id of the signed-in profile).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "database/database.h"

namespace app {

// The id of the signed-in profile, in memory only. The lock is held only to
// copy, replace or clear the id, never across a database call.
class Session {
 public:
  std::optional<std::int64_t> signed_in() const {
    std::lock_guard guard(mutex_);
    return id_;
  }
  void sign_in(std::int64_t id) {
    std::lock_guard guard(mutex_);
    id_ = id;
  }
  void sign_out() {
    std::lock_guard guard(mutex_);
    id_.reset();
  }

 private:
  mutable std::mutex mutex_;
  std::optional<std::int64_t> id_;
};

struct AppState {
  std::filesystem::path data_dir;
  std::shared_ptr<db::Database> db;
  Session session;
};

}  // namespace app

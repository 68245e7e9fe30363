// The one application state every command shares: the data and configuration
// folders, the shared database handle, the session (the id of the signed-in
// profile) and the installation's initial administrator password, read once
// at start, and the way out to the user's browser that the running shell
// provides.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "main/data_dir_lock.h"
#include "main/job_progress.h"
#include "main/network_waits.h"
#include "main/shared_jobs.h"
#include "profiles/initial_password.h"
#include "profiles/session.h"
#include "semantic/chunk_cache.h"
#include "text/clock.h"

namespace app {

// Opens a web address outside the program; the error is the whole answer
// text. The command layer knows no launcher: each shell puts its own here.
using OpenExternal = std::function<ov::Outcome<void>(std::string_view address)>;

struct AppState {
  std::filesystem::path data_dir;
  // Held while the state lives: no other program runs on the same folder.
  std::shared_ptr<DataDirLock> data_dir_lock;
  // The configuration folder: the installation's files and the user's secret key.
  std::filesystem::path config_dir;
  std::shared_ptr<db::Database> db;
  profiles::Session session;
  // Held in memory only; the password rules refuse it as a new password.
  profiles::InitialPassword initial_password;
  // Until a shell sets it, a state has no way out and says so.
  // The semantic index's stored chunks as searches and questions last read them.
  std::shared_ptr<semantic::ChunkCache> chunk_cache = std::make_shared<semantic::ChunkCache>();
  // How far the running downloads and reindexing have come.
  std::shared_ptr<ProgressBoard> progress = std::make_shared<ProgressBoard>();
  // The downloads and the reindex that run now, which a second start joins.
  std::shared_ptr<SharedJobs> shared_jobs = std::make_shared<SharedJobs>();
  // The places of calls that wait on another server, set by a shell that
  // must bound them; none: such calls are not bounded.
  std::shared_ptr<NetworkWaitPlaces> network_wait_places;
  OpenExternal open_external = [](std::string_view) -> ov::Outcome<void> {
    return std::unexpected("Links cannot be opened from here.");
  };
  // The current instant for the commands whose answer depends on today (the
  // writing activity, the trash purge); tests fix it.
  std::function<text::TimePoint()> clock = text::now;
};

}  // namespace app

// A fresh application state for the command tests and benchmarks: the state
// every command shares, over a fresh database in the given data folder.
#pragma once

#include <filesystem>
#include <memory>

#include "main/app_state.h"

namespace testing_support {

// An application state whose data folder is `data_dir`, with the database
// opened there and its configuration folder "config" inside it (made on
// first use); no session, no initial password.
std::shared_ptr<app::AppState> fresh_app_state(const std::filesystem::path& data_dir);

}  // namespace testing_support

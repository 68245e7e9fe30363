// A fresh database in a temporary folder, and a fresh application state over
// one: the real SQLite file with its schema, nobody signed in.
#pragma once

#include <filesystem>
#include <memory>

#include "database/database.h"
#include "main/app_state.h"
#include "testing/temp_dir.h"

namespace testing_support {

// The database of the data folder `dir`, opened as the program opens it;
// throws when it cannot be opened.
std::shared_ptr<db::Database> open_database(const std::filesystem::path& dir);

// A new database in its own temporary folder; the folder lives as long as this.
struct FreshDatabase {
  TempDir dir;
  std::shared_ptr<db::Database> db = open_database(dir.path());

  db::Database& operator*() { return *db; }
  db::Database* operator->() { return db.get(); }
};

// An application state whose data folder is `data_dir`, with the database
// opened there; no session, no initial password.
std::shared_ptr<app::AppState> fresh_app_state(const std::filesystem::path& data_dir);

}  // namespace testing_support

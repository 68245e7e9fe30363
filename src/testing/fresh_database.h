// A fresh database in a temporary folder: the real SQLite file with its
// schema, removed with the folder at the end of the test.
#pragma once

#include <filesystem>
#include <memory>

#include "database/database.h"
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

}  // namespace testing_support

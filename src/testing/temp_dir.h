// Test helpers: a temporary folder removed at the end of the test, and a
// fresh database opened in one.
#pragma once

#include <filesystem>
#include <memory>

#include "database/database.h"

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A new database in its own temporary folder; the folder lives as long as this.
struct FreshDatabase {
  TempDir dir;
  std::unique_ptr<db::Database> db;

  FreshDatabase();
  db::Database& operator*() { return *db; }
  db::Database* operator->() { return db.get(); }
};

}  // namespace testing_support

// Test helpers: a temporary folder removed at the end of the test, a fresh
// database opened in one, and reading a file whole.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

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

// The bytes of the file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// A new database in its own temporary folder; the folder lives as long as this.
struct FreshDatabase {
  TempDir dir;
  std::unique_ptr<db::Database> db;

  FreshDatabase();
  db::Database& operator*() { return *db; }
  db::Database* operator->() { return db.get(); }
};

}  // namespace testing_support

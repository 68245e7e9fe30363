// Lock contention for the tests: a database connection that gives up on a
// lock quickly, and a second connection that keeps a read open so that no
// commit can finish.
#pragma once

#include <filesystem>

#include "database/database.h"

struct sqlite3;

namespace testing_support {

// Makes the database's own connection give up on a lock after `ms`.
void short_busy_timeout(db::Database& database, int ms = 50);

// A second connection to the database file of the data folder `dir` holding
// an open read transaction: writes may go ahead, but no commit can finish
// while it lasts.
class OpenReader {
 public:
  explicit OpenReader(const std::filesystem::path& dir);
  ~OpenReader();
  OpenReader(const OpenReader&) = delete;
  OpenReader& operator=(const OpenReader&) = delete;

 private:
  sqlite3* handle_ = nullptr;
};

}  // namespace testing_support

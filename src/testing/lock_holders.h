// Lock contention for the tests: a database connection that gives up on a
// lock quickly, and a second connection that holds the write lock so that no
// other write can be made.
#pragma once

#include <filesystem>

#include "database/database.h"

struct sqlite3;

namespace testing_support {

// Makes the database's own connection give up on a lock after `ms`.
void short_busy_timeout(db::Database& database, int ms = 50);

// A second connection to the database file of the data folder `dir` holding
// the write lock (an immediate transaction): reads go ahead, but no other
// connection can write while it lasts. (Under the write-ahead log an open
// read no longer stops a commit.)
class OpenWriter {
 public:
  explicit OpenWriter(const std::filesystem::path& dir);
  ~OpenWriter();
  OpenWriter(const OpenWriter&) = delete;
  OpenWriter& operator=(const OpenWriter&) = delete;

 private:
  sqlite3* handle_ = nullptr;
};

}  // namespace testing_support

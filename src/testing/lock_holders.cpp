/*
 * Creates contention through SQLite itself: one function shortens a connection's wait, while the
 * class holds an immediate transaction from construction until its destructor rolls it back and
 * closes the connection.
 */
#include "testing/lock_holders.h"

#include <sqlite3.h>

namespace testing_support {

void short_busy_timeout(db::Database& database, int ms) {
  database.locked([&](db::Connection& conn) { return sqlite3_busy_timeout(conn.handle(), ms); });
}

OpenWriter::OpenWriter(const std::filesystem::path& dir) {
  sqlite3_open((dir / "ostravellium.db").string().c_str(), &handle_);
  sqlite3_exec(handle_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
}

OpenWriter::~OpenWriter() {
  sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(handle_);
}

}  // namespace testing_support

// Test helpers for the version, split, merge and duplicate tests: small note
// and block builders, a dump of every row they touch (to show that a failed
// operation changed nothing), and failure injection through triggers.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <expected>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/database.h"

namespace db::test_support {

inline std::string describe(const StorageError& error) { return error.message; }
inline std::string describe(const std::string& error) { return error; }

// The value of a result that must have succeeded; a failure fails the test.
template <class T, class E>
T must(std::expected<T, E> result) {
  if (!result) {
    ADD_FAILURE() << "unexpected failure: " << describe(result.error());
    throw std::runtime_error(describe(result.error()));
  }
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

inline Document note(std::string id, std::string title) {
  Document d;
  d.id = std::move(id);
  d.title = std::move(title);
  d.created_at = d.updated_at = "2026-01-01T00:00:00+00:00";
  return d;
}

inline Block block(std::string id, std::string document_id, std::string content, std::int32_t position,
                   std::optional<std::string> parent_id = std::nullopt, std::string block_type = "text",
                   json::Value props = json::Object{}) {
  return Block{std::move(id), std::move(document_id), std::move(block_type), std::move(content), position,
               std::move(parent_id), std::move(props)};
}

inline std::vector<std::string> contents(const std::vector<Block>& blocks) {
  std::vector<std::string> out;
  for (const Block& b : blocks) out.push_back(b.content);
  return out;
}

inline std::vector<std::string> ids(const std::vector<Block>& blocks) {
  std::vector<std::string> out;
  for (const Block& b : blocks) out.push_back(b.id);
  return out;
}

// Runs statements on the database's own connection.
inline void run_sql(Database& database, const std::string& sql) {
  must(database.locked([&](Connection& conn) { return conn.execute_batch(sql); }));
}

// One integer answered by a query on the database's own connection.
inline std::int64_t count(Database& database, const std::string& sql, Params params = {}) {
  return must(database.locked([&](Connection& conn) {
    return conn.query_one(sql, params, [](const Row& row) { return row.int64(0); });
  }));
}

// Every row of the tables a note change touches, as text, in storage order.
inline std::string dump(Database& database) {
  return database.locked([](Connection& conn) {
    std::string out;
    for (const char* table : {"documents", "blocks", "links", "document_versions"}) {
      out.append("[").append(table).append("]\n");
      sqlite3_stmt* stmt = nullptr;
      const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY rowid";
      sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &stmt, nullptr);
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
          const auto* value = sqlite3_column_text(stmt, i);
          out.append(value ? reinterpret_cast<const char*>(value) : "NULL").append("|");
        }
        out.append("\n");
      }
      sqlite3_finalize(stmt);
    }
    return out;
  });
}

// Makes every statement that meets `when` on `table` fail with "injected
// failure" (`event` is e.g. "INSERT" or "UPDATE OF deleted_at").
inline void fail_when(Database& database, const std::string& event, const std::string& table,
                      const std::string& when) {
  run_sql(database, "CREATE TRIGGER injected_failure BEFORE " + event + " ON " + table + " WHEN " + when +
                        " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
}

// Makes the database's own connection give up on a lock after `ms`.
inline void short_busy_timeout(Database& database, int ms = 50) {
  database.locked([&](Connection& conn) { return sqlite3_busy_timeout(conn.handle(), ms); });
}

// A second connection to the same file holding an open read transaction:
// writes may go ahead, but no commit can finish while it lasts.
class OpenReader {
 public:
  explicit OpenReader(const std::filesystem::path& dir) {
    sqlite3_open((dir / "ostravellium.db").string().c_str(), &handle_);
    sqlite3_exec(handle_, "BEGIN; SELECT COUNT(*) FROM documents;", nullptr, nullptr, nullptr);
  }
  ~OpenReader() {
    sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(handle_);
  }
  OpenReader(const OpenReader&) = delete;
  OpenReader& operator=(const OpenReader&) = delete;

 private:
  sqlite3* handle_ = nullptr;
};

}  // namespace db::test_support

/*
 * Runs SQL text on an owned SQLite handle and turns result codes into StorageResult values.
 * Parameterised statements go from prepare, which compiles and binds, through repeated step calls
 * to the row count in execute, which run then discards. Transaction sends its BEGIN, COMMIT and
 * ROLLBACK through execute_batch on a borrowed connection, which must therefore outlive it.
 */
#include "database/connection.h"

#include <sqlite3.h>

namespace db {

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (handle_) sqlite3_close_v2(handle_);
    handle_ = other.handle_;
    // Leaves the moved-from object with nothing to close, so the handle is closed once.
    other.handle_ = nullptr;
  }
  return *this;
}

Connection::~Connection() {
  if (handle_) sqlite3_close_v2(handle_);
}

Connection::Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

StorageError Connection::last_error() const {
  // SQLite keeps only the latest call's error, so this must be read before another call on the
  // handle.
  return StorageError{sqlite3_extended_errcode(handle_), sqlite3_errmsg(handle_)};
}

StorageResult<void> Connection::execute_batch(std::string_view sql) {
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  std::string text(sql);
  if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return std::unexpected(last_error());
  }
  return {};
}

StorageResult<Connection::Statement> Connection::prepare(std::string_view sql, std::span<const Param> params) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
    return std::unexpected(last_error());
  }
  // Owned from here on, so a failed bind below still finalizes the statement.
  Statement stmt(raw);
  if (!raw) return stmt;  // only white space or a comment
  for (std::size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1: params[0] binds to ?1. One value too many fails with
    // SQLITE_RANGE; a parameter given none stays NULL.
    const int index = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            rc = sqlite3_bind_null(raw, index);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            rc = sqlite3_bind_int64(raw, index, value);
          } else if constexpr (std::is_same_v<T, double>) {
            rc = sqlite3_bind_double(raw, index, value);
          } else if constexpr (std::is_same_v<T, std::string_view>) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go before the
            // first step.
            rc = sqlite3_bind_text64(raw, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
          } else {
            rc = sqlite3_bind_blob64(raw, index, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT);
          }
        },
        params[i]);
    if (rc != SQLITE_OK) return std::unexpected(last_error());
  }
  return stmt;
}

StorageResult<bool> Connection::step(const Statement& stmt) {
  if (!stmt.get()) return false;
  const int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return std::unexpected(last_error());
}

StorageResult<std::size_t> Connection::execute(std::string_view sql, std::span<const Param> params) {
  auto stmt = prepare(sql, params);
  if (!stmt) return std::unexpected(stmt.error());
  for (;;) {
    auto more = step(*stmt);
    if (!more) return std::unexpected(more.error());
    if (!*more) break;
  }
  // Statements other than INSERT, UPDATE or DELETE leave this count as it was, so after a CREATE
  // TABLE it is still the earlier one's.
  return static_cast<std::size_t>(sqlite3_changes64(handle_));
}

StorageResult<void> Connection::run(std::string_view sql, std::span<const Param> params) {
  auto changed = execute(sql, params);
  if (!changed) return std::unexpected(changed.error());
  return {};
}

std::int64_t Connection::last_insert_rowid() const { return sqlite3_last_insert_rowid(handle_); }

StorageResult<Transaction> Transaction::begin(Connection& conn) {
  if (auto begun = conn.execute_batch("BEGIN DEFERRED"); !begun) return std::unexpected(begun.error());
  return Transaction(conn);
}

StorageResult<void> Transaction::commit() {
  Connection* conn = conn_;
  auto done = conn->execute_batch("COMMIT");
  // A failed COMMIT keeps conn_, so the destructor can still roll back.
  if (done) conn_ = nullptr;
  return done;
}

Transaction::~Transaction() {
  // SQLite ends a transaction itself on some errors; autocommit is then on again and a ROLLBACK
  // would fail.
  if (conn_ && !sqlite3_get_autocommit(conn_->handle())) {
    (void)conn_->execute_batch("ROLLBACK");
  }
}

}  // namespace db

#include "database/core/connection.h"

#include <sqlite3.h>

#include "database/core/statement_cache.h"

namespace db {

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (handle_) forget_kept_statements(handle_);  // finalised before their connection closes
    if (handle_) sqlite3_close_v2(handle_);
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Connection::~Connection() {
  if (handle_) forget_kept_statements(handle_);
  if (handle_) sqlite3_close_v2(handle_);
}

// Kept for the next call of the same text (statement_cache.h).
Connection::Statement::~Statement() {
  if (stmt_) keep_statement(stmt_);
}

namespace {

StorageError error_of(sqlite3* handle) {
  return StorageError{sqlite3_extended_errcode(handle), sqlite3_errmsg(handle)};
}

}  // namespace

StorageError Connection::last_error() const { return error_of(handle_); }

StorageResult<void> Connection::execute_batch(std::string_view sql) {
  std::string text(sql);
  if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return std::unexpected(last_error());
  }
  return {};
}

namespace {

bool is_blank_or_semicolon(char c) {
  return c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank_or_semicolon(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank_or_semicolon(text.back())) text.remove_suffix(1);
  return text;
}

// Prepares the first statement of `text` from `at` on that is not empty
// (SQLite answers none for white space, a comment or a lone semicolon) and
// moves `at` past it; none, with `at` at the end, when no statement is left.
int prepare_next(sqlite3* handle, std::string_view text, std::size_t& at, sqlite3_stmt** raw) {
  *raw = nullptr;
  while (!trimmed(text.substr(at)).empty()) {
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(handle, text.data() + at, static_cast<int>(text.size() - at), raw, &tail);
    if (rc != SQLITE_OK) return rc;
    const std::size_t next = tail ? static_cast<std::size_t>(tail - text.data()) : text.size();
    if (*raw || next <= at) {
      at = next;
      return rc;
    }
    at = next;
  }
  at = text.size();
  return SQLITE_OK;
}

// A text of one statement, checked and prepared; a second statement after
// the first is refused, naming it. Null for a text of no statement.
StorageResult<sqlite3_stmt*> prepare_one(sqlite3* handle, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  std::size_t at = 0;
  if (prepare_next(handle, sql, at, &raw) != SQLITE_OK) return std::unexpected(error_of(handle));
  if (!raw) return raw;  // only white space or a comment
  // Every caller passes one statement with its parameters (several without
  // parameters go through execute_batch): a second one is refused before
  // the first runs, never left out in silence.
  const std::size_t second_at = at;
  sqlite3_stmt* second = nullptr;
  const int second_rc = prepare_next(handle, sql, at, &second);
  if (second) sqlite3_finalize(second);
  if (second_rc != SQLITE_OK || second) {
    sqlite3_finalize(raw);
    // One that does not prepare is named with all that follows.
    const std::string_view named = second ? sql.substr(second_at, at - second_at) : sql.substr(second_at);
    return storage_failure("a second statement follows the first: " + std::string(trimmed(named)));
  }
  return raw;
}

}  // namespace

StorageResult<Connection::Statement> Connection::prepare(std::string_view sql, std::span<const Param> params) {
  // A text kept from an earlier call was checked then: it is one statement.
  sqlite3_stmt* raw = take_kept_statement(handle_, sql);
  if (!raw) {
    auto prepared = prepare_one(handle_, sql);
    if (!prepared) return std::unexpected(prepared.error());
    raw = *prepared;
  }
  Statement stmt(raw);
  if (!raw) return stmt;  // only white space or a comment
  // Texts and blobs are bound in place, not copied: the caller's values
  // outlive every step of the statement, and a kept statement drops its
  // bindings before it is kept. A block of hundreds of megabytes is then
  // not held twice while it is written.
  for (std::size_t i = 0; i < params.size(); ++i) {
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
            rc = sqlite3_bind_text64(raw, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
          } else {
            rc = sqlite3_bind_blob64(raw, index, value.bytes.data(), value.bytes.size(), SQLITE_STATIC);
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

StorageResult<Transaction> Transaction::begin_immediate(Connection& conn) {
  if (auto begun = conn.execute_batch("BEGIN IMMEDIATE"); !begun) return std::unexpected(begun.error());
  return Transaction(conn);
}

StorageResult<void> Transaction::commit() {
  Connection* conn = conn_;
  auto done = conn->execute_batch("COMMIT");
  if (done) conn_ = nullptr;
  return done;
}

Transaction::~Transaction() {
  if (conn_ && !sqlite3_get_autocommit(conn_->handle())) {
    (void)conn_->execute_batch("ROLLBACK");
  }
}

}  // namespace db

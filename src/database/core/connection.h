// The SQLite connection and the one statement helper: prepare, bind ?N
// parameters from a typed list, step, and map rows with the record's mapper.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "database/core/row.h"
#include "database/core/storage_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

struct Blob {
  std::span<const unsigned char> bytes;
};

// A bound parameter: ?1 is the first of the list, ?2 the second, ...
using Param = std::variant<std::nullptr_t, std::int64_t, double, std::string_view, Blob>;
using Params = std::vector<Param>;

inline Param param(const std::optional<std::string>& text) {
  return text ? Param(std::string_view(*text)) : Param(nullptr);
}
inline Param param(bool flag) { return Param(std::int64_t{flag ? 1 : 0}); }

class Connection {
 public:
  Connection() = default;
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  Connection(Connection&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  sqlite3* handle() const { return handle_; }

  // Runs statements separated by semicolons, with no parameters.
  StorageResult<void> execute_batch(std::string_view sql);
  // Runs one statement to completion; answers the number of rows it changed.
  // This and every helper below take a text of one statement: one with a
  // second statement after the first is refused, naming it, and runs nothing.
  StorageResult<std::size_t> execute(std::string_view sql, std::span<const Param> params = {});
  StorageResult<std::size_t> execute(std::string_view sql, std::initializer_list<Param> params) {
    return execute(sql, std::span<const Param>(params.begin(), params.size()));
  }

  // The same, for callers that need no count.
  StorageResult<void> run(std::string_view sql, std::span<const Param> params = {});
  StorageResult<void> run(std::string_view sql, std::initializer_list<Param> params) {
    return run(sql, std::span<const Param>(params.begin(), params.size()));
  }

  template <class Map>
  auto query(std::string_view sql, std::span<const Param> params, Map&& map)
      -> StorageResult<std::vector<typename std::invoke_result_t<Map, const Row&>::value_type>>;
  template <class Map>
  auto query(std::string_view sql, std::initializer_list<Param> params, Map&& map) {
    return query(sql, std::span<const Param>(params.begin(), params.size()), std::forward<Map>(map));
  }

  // The first row, or none.
  template <class Map>
  auto query_optional(std::string_view sql, std::span<const Param> params, Map&& map)
      -> StorageResult<std::optional<typename std::invoke_result_t<Map, const Row&>::value_type>>;
  template <class Map>
  auto query_optional(std::string_view sql, std::initializer_list<Param> params, Map&& map) {
    return query_optional(sql, std::span<const Param>(params.begin(), params.size()), std::forward<Map>(map));
  }

  // The first row; no row fails with "Query returned no rows".
  template <class Map>
  auto query_one(std::string_view sql, std::span<const Param> params, Map&& map)
      -> StorageResult<typename std::invoke_result_t<Map, const Row&>::value_type>;
  template <class Map>
  auto query_one(std::string_view sql, std::initializer_list<Param> params, Map&& map) {
    return query_one(sql, std::span<const Param>(params.begin(), params.size()), std::forward<Map>(map));
  }

  // Hands each row to `visit` (a `StorageResult<void>(const Row&)`) as it is
  // stepped, keeping none; the first failure of `visit` ends the statement.
  template <class Visit>
  StorageResult<void> each_row(std::string_view sql, std::span<const Param> params, Visit&& visit);
  template <class Visit>
  StorageResult<void> each_row(std::string_view sql, std::initializer_list<Param> params, Visit&& visit) {
    return each_row(sql, std::span<const Param>(params.begin(), params.size()), std::forward<Visit>(visit));
  }

  // The one stepping loop: hands each row to `visit` (a
  // `StorageResult<bool>(const Row&)`), which answers whether to step on, so
  // a walk can stop once it has what it needs.
  template <class Visit>
  StorageResult<void> each_row_while(std::string_view sql, std::span<const Param> params, Visit&& visit);
  template <class Visit>
  StorageResult<void> each_row_while(std::string_view sql, std::initializer_list<Param> params, Visit&& visit) {
    return each_row_while(sql, std::span<const Param>(params.begin(), params.size()), std::forward<Visit>(visit));
  }

  std::int64_t last_insert_rowid() const;
  StorageError last_error() const;

 private:
  // A prepared statement with its parameters bound; finalised on destruction.
  class Statement {
   public:
    Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
    ~Statement();
    sqlite3_stmt* get() const { return stmt_; }

   private:
    sqlite3_stmt* stmt_;
  };
  StorageResult<Statement> prepare(std::string_view sql, std::span<const Param> params);
  // SQLITE_ROW -> true, SQLITE_DONE -> false, anything else -> the engine's error.
  StorageResult<bool> step(const Statement& stmt);

  template <class Map>
  auto for_each_row(std::string_view sql, std::span<const Param> params, Map&& map, std::size_t limit)
      -> StorageResult<std::vector<typename std::invoke_result_t<Map, const Row&>::value_type>>;

  sqlite3* handle_ = nullptr;
};

// One transaction on a locked connection; rolled back unless committed.
class Transaction {
 public:
  // Deferred, for a run of reads that must see one state of the file. Not
  // for a transaction that writes: in write-ahead-log mode a read transaction
  // cannot become a writer once another connection has committed, and that
  // failure comes at once, with no busy wait.
  static StorageResult<Transaction> begin(Connection& conn);
  // The write lock taken at once, before the first read, so a writer
  // elsewhere is waited for (by the connection's busy handling) rather than
  // failing a later write. Every transaction that writes begins so.
  static StorageResult<Transaction> begin_immediate(Connection& conn);
  Transaction(Transaction&& o) noexcept : conn_(o.conn_) { o.conn_ = nullptr; }
  Transaction(const Transaction&) = delete;
  ~Transaction();
  StorageResult<void> commit();

 private:
  explicit Transaction(Connection& conn) : conn_(&conn) {}
  Connection* conn_;
};

template <class Visit>
StorageResult<void> Connection::each_row_while(std::string_view sql, std::span<const Param> params, Visit&& visit) {
  auto stmt = prepare(sql, params);
  if (!stmt) return std::unexpected(stmt.error());
  for (;;) {
    auto more = step(*stmt);
    if (!more) return std::unexpected(more.error());
    if (!*more) return {};
    StorageResult<bool> go_on = visit(Row(stmt->get()));
    if (!go_on) return std::unexpected(go_on.error());
    if (!*go_on) return {};
  }
}

template <class Visit>
StorageResult<void> Connection::each_row(std::string_view sql, std::span<const Param> params, Visit&& visit) {
  return each_row_while(sql, params, [&](const Row& row) -> StorageResult<bool> {
    StorageResult<void> visited = visit(row);
    if (!visited) return std::unexpected(visited.error());
    return true;
  });
}

template <class Map>
auto Connection::for_each_row(std::string_view sql, std::span<const Param> params, Map&& map, std::size_t limit)
    -> StorageResult<std::vector<typename std::invoke_result_t<Map, const Row&>::value_type>> {
  using T = typename std::invoke_result_t<Map, const Row&>::value_type;
  std::vector<T> rows;
  if (limit == 0) return rows;
  auto stepped = each_row_while(sql, params, [&](const Row& row) -> StorageResult<bool> {
    auto mapped = map(row);
    if (!mapped) return std::unexpected(mapped.error());
    rows.push_back(std::move(*mapped));
    return rows.size() < limit;
  });
  if (!stepped) return std::unexpected(stepped.error());
  return rows;
}

template <class Map>
auto Connection::query(std::string_view sql, std::span<const Param> params, Map&& map)
    -> StorageResult<std::vector<typename std::invoke_result_t<Map, const Row&>::value_type>> {
  return for_each_row(sql, params, std::forward<Map>(map), static_cast<std::size_t>(-1));
}

template <class Map>
auto Connection::query_optional(std::string_view sql, std::span<const Param> params, Map&& map)
    -> StorageResult<std::optional<typename std::invoke_result_t<Map, const Row&>::value_type>> {
  using T = typename std::invoke_result_t<Map, const Row&>::value_type;
  auto rows = for_each_row(sql, params, std::forward<Map>(map), 1);
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<T>();
  return std::optional<T>(std::move(rows->front()));
}

template <class Map>
auto Connection::query_one(std::string_view sql, std::span<const Param> params, Map&& map)
    -> StorageResult<typename std::invoke_result_t<Map, const Row&>::value_type> {
  auto row = query_optional(sql, params, std::forward<Map>(map));
  if (!row) return std::unexpected(row.error());
  if (!*row) return storage_failure("Query returned no rows");
  return std::move(**row);
}

}  // namespace db

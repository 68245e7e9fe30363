#include "database/core/statement_cache.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace db {
namespace {

// The idle statements of one connection by their text.
class StatementCache {
 public:
  StatementCache() = default;
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;
  ~StatementCache() {
    for (auto& [sql, stmt] : idle_) sqlite3_finalize(stmt);
  }

  sqlite3_stmt* take(std::string_view sql) {
    const auto found = idle_.find(sql);
    if (found == idle_.end()) return nullptr;
    sqlite3_stmt* stmt = found->second;
    idle_.erase(found);
    return stmt;
  }

  void give_back(std::string_view sql, sqlite3_stmt* stmt) {
    if (idle_.contains(sql)) {
      sqlite3_finalize(stmt);
      return;
    }
    if (idle_.size() >= kMaxIdle) {
      const auto dropped = idle_.begin();
      sqlite3_finalize(dropped->second);
      idle_.erase(dropped);
    }
    idle_.emplace(std::string(sql), stmt);
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // Texts built with a varying number of parameters come in many forms:
  // past this many, one kept is let go for each new one, so the cache stays
  // small.
  static constexpr std::size_t kMaxIdle = 128;

  std::unordered_map<std::string, sqlite3_stmt*, Hash, std::equal_to<>> idle_;
};

// Every connection's cache by its handle. A connection is used by one thread
// at a time; the lock only guards the table and is held for a lookup.
struct Caches {
  std::mutex mutex;
  std::unordered_map<sqlite3*, std::unique_ptr<StatementCache>> by_handle;
};

Caches& caches() {
  static Caches* all = new Caches;  // never destroyed: connections may close at exit
  return *all;
}

}  // namespace

sqlite3_stmt* take_kept_statement(sqlite3* handle, std::string_view sql) {
  Caches& all = caches();
  std::lock_guard guard(all.mutex);
  auto& cache = all.by_handle[handle];
  if (!cache) cache = std::make_unique<StatementCache>();
  return cache->take(sql);
}

void keep_statement(sqlite3_stmt* stmt) {
  // The outcome of the last step was already answered; reset only rewinds.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // Its text as prepared: the caller's text less anything after the
  // statement, so a text with a trailing semicolon is simply never found.
  const std::string_view sql = sqlite3_sql(stmt);
  Caches& all = caches();
  std::lock_guard guard(all.mutex);
  const auto found = all.by_handle.find(sqlite3_db_handle(stmt));
  if (found == all.by_handle.end()) {
    sqlite3_finalize(stmt);
    return;
  }
  found->second->give_back(sql, stmt);
}

void forget_kept_statements(sqlite3* handle) {
  std::unique_ptr<StatementCache> dropped;
  Caches& all = caches();
  {
    std::lock_guard guard(all.mutex);
    const auto found = all.by_handle.find(handle);
    if (found == all.by_handle.end()) return;
    dropped = std::move(found->second);
    all.by_handle.erase(found);
  }
  // Finalised here, outside the lock.
}

}  // namespace db

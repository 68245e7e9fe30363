#include "database/database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>

#include "base/format.h"

#include "base/try.h"
#include "database/core/background_checkpoints.h"
#include "database/core/schema.h"
#include "database/core/sql_functions.h"
#include "database/core/writer_waits.h"
#include "database/links.h"
#include "text/utf8.h"

namespace db {
namespace {

// No mutex of SQLite's own: the Database lock is the only guard of the connection.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
static_assert(kOpenFlags == 0x8046);
constexpr auto kBusyTimeout = std::chrono::milliseconds(5000);

// A statement that finds the file locked by another connection (the search
// index's background work, another program) tries again every millisecond
// for up to 5 s. SQLite's own busy timeout backs off to 100 ms between
// tries, so a write could keep missing the short gaps another connection
// leaves between its transactions and wait for a second or more.
int retry_while_busy(void*, int tries) {
  // The connection is used by one thread at a time, and each wait starts
  // with no tries.
  thread_local std::chrono::steady_clock::time_point waiting_since;
  const auto now = std::chrono::steady_clock::now();
  if (tries == 0) waiting_since = now;
  if (now - waiting_since >= kBusyTimeout) return 0;
  note_writer_waiting(waiting_since);
  sqlite3_sleep(1);
  return 1;
}

// The write-ahead log lets readers (the text index's indexing, an export)
// go on while a write commits, and a write go on while they read. With
// `synchronous` at FULL every commit is on disk before it is answered, so
// nothing acknowledged is lost to a kill or a power cut. SQLite makes the log
// and its shared-memory file with the database file's mode (0600). A file
// system that cannot hold the log keeps the rollback journal. The larger page
// cache serves the whole-vault reads (lists, exports) that would otherwise
// read the same pages again through the default 2 MB.
//
// A checkpoint folds the log into the file and lets it be written again from
// its start, but the file keeps the largest size it ever reached (a long read
// elsewhere can hold the log back while it grows to many times its usual few
// MB): with `journal_size_limit` the log is cut back to 8 MiB each time it
// starts over.
constexpr std::string_view kConnectionSettings =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -32768; "
    "PRAGMA journal_size_limit = 8388608;";

// A commit copies a long log as SQLite's own automatic checkpoint does; but
// not while a background work copies it after each of its own commits,
// until the log reaches its bound (background_checkpoints.h).
int copy_long_log(void*, sqlite3* handle, const char* schema, int pages) {
  copy_user_log(handle, schema, pages);
  return SQLITE_OK;
}

// The note domain's link rebuild, as the schema fills an older file's
// wiki-link keys with it.
StorageResult<void> rebuild_note_links(Connection& conn, std::string_view note_id) {
  if (auto rebuilt = rebuild_links_in_transaction(conn, note_id); !rebuilt) return storage_failure(rebuilt.error());
  return {};
}

}  // namespace

StorageResult<std::unique_ptr<Database>> Database::open(const std::filesystem::path& dir) {
  const std::string path = (dir / "ostravellium.db").string();
  if (auto nul = path.find('\0'); nul != std::string::npos) {
    return storage_failure(ov::format("nul byte found in provided data at position: {}", nul));
  }
  if (!text::is_valid_utf8(path)) return storage_failure("Invalid path: the path is not valid Unicode");

  struct stat before {};
  const bool existed = ::stat(path.c_str(), &before) == 0;

  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, kOpenFlags, nullptr);
  Connection conn(raw);
  if (rc != SQLITE_OK) {
    if (!raw) return storage_failure(sqlite3_errstr(rc));
    return std::unexpected(conn.last_error());
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_handler(raw, retry_while_busy, nullptr);
  if (!existed) ::chmod(path.c_str(), 0600);  // notes are private to their owner

  OV_CHECK(conn.execute_batch("PRAGMA foreign_keys = ON;"));
  OV_CHECK(conn.execute_batch(kConnectionSettings));
  sqlite3_wal_hook(raw, copy_long_log, nullptr);
  OV_CHECK(register_sql_functions(conn));

  std::unique_ptr<Database> database(new Database(std::move(conn)));
  OV_CHECK(database->locked([](Connection& locked) { return create_schema(locked, rebuild_note_links); }));
  return database;
}

StorageResult<void> Database::close_for_exit() {
  mutex_.lock();  // held until the process ends
  // The busy handler waits for a write or read of another connection (the
  // search index's background work) to end, within its bound.
  auto busy = conn_.query_one("PRAGMA wal_checkpoint(TRUNCATE)", {}, [](const Row& row) { return row.int64(0); });
  conn_ = Connection();  // closes it; the last connection also removes the log
  if (!busy) return std::unexpected(busy.error());
  if (*busy != 0) return storage_failure("another connection kept reading the write-ahead log");
  return {};
}

}  // namespace db

// The write-ahead log is copied into the file by the user's connection once
// a commit leaves it long, and by the copier instead while one runs: there
// the user's commits copy nothing until the log nears its bound, and the
// copier copies after each commit it is told of and once more when it ends.
// Once a background commit leaves the log long, all of it is copied and the
// log started over before the background goes on, however long a read holds
// it.
#include "database/core/background_checkpoints.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "testing/fresh_database.h"
#include "testing/sql.h"
#include "testing/waiting.h"

namespace db {
namespace {

using testing_support::FreshDatabase;
using testing_support::poll_until;
using testing_support::run_sql;
using testing_support::waited_for;

// About 5 MB written in one commit: well past the log's length at which the
// user's connection copies it.
void write_a_long_log(Database& database) {
  run_sql(database, "CREATE TABLE IF NOT EXISTS filler (bytes BLOB)");
  run_sql(database,
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
          "INSERT INTO filler (bytes) SELECT randomblob(5000) FROM n");
}

std::string file_path(const FreshDatabase& f) { return (f.dir.path() / "ostravellium.db").string(); }

std::uintmax_t file_size(const FreshDatabase& f) { return std::filesystem::file_size(file_path(f)); }

// A second connection of its own on the file, as the background work opens.
struct Connection {
  explicit Connection(const FreshDatabase& f) {
    if (sqlite3_open_v2(file_path(f).c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "open: " << sqlite3_errmsg(handle);
    }
  }
  ~Connection() { sqlite3_close_v2(handle); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void run(const std::string& sql) const {
    ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
  }
  // The log's length in pages, once a checkpoint can answer it (not while
  // the copier's runs); -1 if none could. The checkpoint copies what it may,
  // which leaves the length as it is.
  int log_pages() const {
    int pages = -1;
    poll_until([&] {
      sqlite3_stmt* statement = nullptr;
      sqlite3_prepare_v2(handle, "PRAGMA wal_checkpoint(PASSIVE)", -1, &statement, nullptr);
      const bool answered = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 0;
      if (answered) pages = sqlite3_column_int(statement, 1);
      sqlite3_finalize(statement);
      return answered;
    });
    return pages;
  }

  sqlite3* handle = nullptr;
};

// About 28 MB in one commit: past the log's length at which it is started
// over, and within its bound.
void write_a_log_near_its_bound(Database& database) {
  run_sql(database, "CREATE TABLE IF NOT EXISTS filler (bytes BLOB)");
  run_sql(database,
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5600) "
          "INSERT INTO filler (bytes) SELECT randomblob(5000) FROM n");
}

const std::atomic<bool> kNeverStopped = false;

TEST(LogCopying, TheUserCommitCopiesALongLogUnlessACopierRuns) {
  {
    FreshDatabase f;
    const std::uintmax_t before = file_size(f);
    write_a_long_log(*f.db);
    EXPECT_GT(file_size(f), before + 4'000'000) << "copied by the user's commit";
  }
  {
    FreshDatabase f;
    const std::uintmax_t before = file_size(f);
    {
      Connection background(f);
      LogCopier copier(background.handle, file_path(f), kNeverStopped);
      write_a_long_log(*f.db);
      EXPECT_LT(file_size(f), before + 1'000'000) << "left to the copier";
      EXPECT_TRUE(checkpoints_left_to_background());
    }
    EXPECT_GT(file_size(f), before + 4'000'000) << "copied by the copier as it ended";
    EXPECT_FALSE(checkpoints_left_to_background());
  }
}

// The user's writes alone could keep the log from being started over: each
// begins before the copier has copied the one before. Near the bound, the
// user's commit copies the log itself, so that its next write starts it over.
TEST(LogCopying, NearItsBoundTheUserCommitCopiesTheLogThoughACopierRuns) {
  FreshDatabase f;
  const std::uintmax_t before = file_size(f);
  Connection background(f);
  Connection observer(f);
  LogCopier copier(background.handle, file_path(f), kNeverStopped);
  write_a_log_near_its_bound(*f.db);
  EXPECT_GT(file_size(f), before + 25'000'000) << "copied by the user's commit";
  run_sql(*f.db, "INSERT INTO filler (bytes) VALUES (x'00')");
  const int pages = observer.log_pages();
  EXPECT_GE(pages, 0) << waited_for("a checkpoint to answer the log's length");
  EXPECT_LT(pages, 100) << "started over by the user's next write";
}

// About 40 MB in one background transaction: past the length at which the
// log is started over before the background goes on.
constexpr const char* kLongBackgroundWrite =
    "BEGIN; CREATE TABLE IF NOT EXISTS filler (bytes BLOB); "
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8000) "
    "INSERT INTO filler (bytes) SELECT randomblob(5000) FROM n; COMMIT";

TEST(LogCopying, ALongLogIsCopiedAndStartedOverBeforeTheBackgroundGoesOn) {
  FreshDatabase f;
  Connection background(f);
  Connection reader(f);
  Connection observer(f);
  LogCopier copier(background.handle, file_path(f), kNeverStopped);

  // A read begun before the write holds its pages in the log: the
  // background waits until it has ended, however long it lasts, and the log
  // is copied and started over before it goes on.
  reader.run("BEGIN; SELECT count(*) FROM sqlite_schema");
  background.run(kLongBackgroundWrite);
  std::atomic<bool> went_on = false;
  auto waited = std::async(std::launch::async, [&] {
    copier.committed();
    went_on = true;
  });
  // A span in which the background must not go on: on a slow machine the
  // check only sees less of the wait, it cannot fail for that.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(went_on) << "the background went on while the read held the log";
  reader.run("COMMIT");
  ASSERT_EQ(waited.wait_for(testing_support::kDeadline), std::future_status::ready)
      << waited_for("the background to go on once the read ended");
  background.run("INSERT INTO filler (bytes) VALUES (x'01')");
  const int pages = observer.log_pages();
  EXPECT_GE(pages, 0) << waited_for("a checkpoint to answer the log's length");
  EXPECT_LT(pages, 100) << "started over before the background's next write";
}

// A background that is stopped while a read holds the log ends its wait.
TEST(LogCopying, AStoppedBackgroundEndsItsWaitForTheLog) {
  FreshDatabase f;
  Connection background(f);
  Connection reader(f);
  std::atomic<bool> stop = false;
  LogCopier copier(background.handle, file_path(f), stop);
  reader.run("BEGIN; SELECT count(*) FROM sqlite_schema");
  background.run(kLongBackgroundWrite);
  auto waited = std::async(std::launch::async, [&] { copier.committed(); });
  stop = true;
  EXPECT_EQ(waited.wait_for(testing_support::kDeadline), std::future_status::ready)
      << waited_for("the stopped background's wait to end");
  reader.run("COMMIT");
}

}  // namespace
}  // namespace db

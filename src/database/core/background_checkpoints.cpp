#include "database/core/background_checkpoints.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace db {
namespace {

std::atomic<int> running{0};

constexpr int kLogPagesBeforeCopy = 1000;

// The log's bound is 32 MiB. At 24 MiB of the file's 4 KiB pages the log
// is started over before the background writes again, so that the
// background's transaction under way and the user's writes meanwhile stay
// within the bound; a user's commit that starts the log over cuts it back to
// the usual 8 MiB in about 10 ms, and the background waits for the whole
// log's copy only every second or so of a build.
constexpr int kLogPagesBeforeStartingOver = 6144;
constexpr auto kRetryWhileHeld = std::chrono::milliseconds(1);

// Copies all of the log on `handle` and starts it over, trying again while
// another connection holds it: a pass of the copier's, a read begun before
// the end of the copy (a write's among them), or a write's commit; until the
// log is short again (started over by a write of the user's, whose commit
// copies the rest itself once the log is long), or `stop` is set. The copy
// runs without the write lock, and the start over, which takes it, only once
// little or nothing is left to copy. There is no time limit: a background
// that went on after one would grow the log for as long as the user's
// writes or reads keep it from being started over.
void start_the_log_over(sqlite3* handle, const std::atomic<bool>& stop) {
  for (;;) {
    int log = 0;
    int copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    if (rc == SQLITE_OK && log < kLogPagesBeforeStartingOver) return;
    if (rc == SQLITE_OK && copied == log) {
      rc = sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
      if (rc == SQLITE_OK) return;
    }
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) return;
    if (stop) return;
    std::this_thread::sleep_for(kRetryWhileHeld);
  }
}

}  // namespace

LogCopier::LogCopier(sqlite3* background, const std::string& path, const std::atomic<bool>& stop)
    : background_(background), stop_(stop) {
  sqlite3_wal_hook(background_, after_background_commit, this);
  // Serialized: the background's thread starts the log over on it too.
  if (sqlite3_open_v2(path.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    return;  // the user's connection copies the log as it always does
  }
  // A connection finds the log at its first read: a copy asked before that
  // copies nothing.
  if (sqlite3_exec(handle_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    return;
  }
  running.fetch_add(1, std::memory_order_relaxed);
  try {
    thread_ = std::thread([this] { copy_until_ended(); });
  } catch (const std::exception&) {
    running.fetch_sub(1, std::memory_order_relaxed);
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
  }
}

LogCopier::~LogCopier() {
  sqlite3_wal_autocheckpoint(background_, kLogPagesBeforeCopy);  // SQLite's own hook back
  {
    std::lock_guard guard(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  if (!thread_.joinable()) return;
  thread_.join();
  running.fetch_sub(1, std::memory_order_relaxed);
  sqlite3_close_v2(handle_);
}

void copy_log_once_long(sqlite3* handle, const char* schema, int pages) {
  if (pages >= kLogPagesBeforeCopy) {
    (void)sqlite3_wal_checkpoint_v2(handle, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

void copy_user_log(sqlite3* handle, const char* schema, int pages) {
  if (running.load(std::memory_order_relaxed) == 0 || pages >= kLogPagesBeforeStartingOver) {
    copy_log_once_long(handle, schema, pages);
  }
}

int LogCopier::after_background_commit(void* self, sqlite3* handle, const char* schema, int pages) {
  static_cast<LogCopier*>(self)->log_pages_ = pages;
  copy_log_once_long(handle, schema, pages);
  return SQLITE_OK;
}

void LogCopier::committed() {
  if (log_pages_ >= kLogPagesBeforeStartingOver && handle_) {
    start_the_log_over(handle_, stop_);
    return;
  }
  {
    std::lock_guard guard(mutex_);
    ++commits_;
  }
  wake_.notify_one();
}

void LogCopier::copy_until_ended() {
  std::uint64_t copied = 0;
  for (bool ending = false; !ending;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return ending_ || commits_ != copied; });
      ending = ending_;
      copied = commits_;
    }
    (void)sqlite3_wal_checkpoint_v2(handle_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

bool checkpoints_left_to_background() { return running.load(std::memory_order_relaxed) > 0; }

}  // namespace db

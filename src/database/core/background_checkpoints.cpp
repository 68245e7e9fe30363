#include "database/core/background_checkpoints.h"

#include <sqlite3.h>

#include <atomic>
#include <exception>

namespace db {
namespace {

std::atomic<int> running{0};

}  // namespace

LogCopier::LogCopier(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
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

void LogCopier::committed() {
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

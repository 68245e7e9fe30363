// While a background connection of this program writes much to the file
// (the search index's building), the write-ahead log is copied into the file
// after each of its commits on a thread and connection of their own: the
// copy syncs the log and the file, and a background that did it between its
// transactions would wait for the disk instead of working. (The background's
// own connection still copies the log once a commit of its leaves it long,
// as SQLite does by default: that also syncs the log on its own thread when
// the copier lags, where a user's commit, which syncs the log, would write
// out the background's pages while the user waits.) The user's connection,
// which otherwise copies the log once a commit leaves it long, leaves that to
// them meanwhile: its commit would copy the background's pages and sync the
// file while the user waits for the write.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace db {

// Copies the log of the file at `path` after each `committed`, on a
// connection opened at once and a thread of its own, until it is destroyed,
// which copies once more and waits for the copy. Copies never wait for a reader or a writer (a writer can commit
// while one runs): what they could not copy the next one does.
class LogCopier {
 public:
  explicit LogCopier(const std::string& path);
  ~LogCopier();
  LogCopier(const LogCopier&) = delete;
  LogCopier& operator=(const LogCopier&) = delete;

  // After each commit of the background work.
  void committed();

 private:
  void copy_until_ended();

  sqlite3* handle_ = nullptr;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::uint64_t commits_ = 0;  // under `mutex_`, as `ending_`
  bool ending_ = false;
  std::thread thread_;
};

// Whether a copier runs, for any file of the process: another file's user
// connection then leaves its copying to its first commit after.
bool checkpoints_left_to_background();

}  // namespace db

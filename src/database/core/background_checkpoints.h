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
//
// A log copied to its end is started over by the next transaction that
// begins after the copy, but the background's next transaction begins as
// soon as one commits, before the copier can be done, and the user's writes
// may follow one another as closely: left alone the log would grow for the
// whole of a long work, to hundreds of MB, and the user's commit that at last
// started it over would cut it back to its usual size (its connection's
// `journal_size_limit`), which takes the file system about half a
// millisecond for each MB let go. So the log has a bound, 32 MiB: once it is
// long, the background copies all of it and starts it over before it writes
// again, waiting as long as that takes (a read begun before the copy holds
// the log until it ends), and the user's commits copy the log again, as
// SQLite's do, so that the user's next write starts it over while the
// background waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace db {

// The copy of the log after a commit that leaves it 1,000 pages long or
// more, SQLite's own rule: `pages` is the log's length the commit left.
void copy_log_once_long(sqlite3* handle, const char* schema, int pages);

// The same after a commit of the user's connection: left to a copier while
// one runs, for any file of the process, until the log is long enough to be
// started over.
void copy_user_log(sqlite3* handle, const char* schema, int pages);

// Copies the log of the file at `path` after each `committed`, on a
// connection opened at once and a thread of its own, until it is destroyed,
// which copies once more and waits for the copy. These copies never wait
// for a reader or a writer (a writer can commit while one runs): what they
// could not copy the next one does.
//
// `background` is the background work's connection, which outlives the
// copier. The copier puts its own hook on it in place of SQLite's: after
// each commit it notes the log's length, and copies the log as SQLite's
// does (`copy_log_once_long`).
class LogCopier {
 public:
  // `stop` ends a wait for the log's start over: the background is ending.
  LogCopier(sqlite3* background, const std::string& path, const std::atomic<bool>& stop);
  ~LogCopier();
  LogCopier(const LogCopier&) = delete;
  LogCopier& operator=(const LogCopier&) = delete;

  // After each commit of the background work, on its thread: once the log
  // is long, returns only when it is all copied and started over (or the
  // background is stopped).
  void committed();

 private:
  static int after_background_commit(void* self, sqlite3* handle, const char* schema, int pages);
  void copy_until_ended();

  sqlite3* background_;
  const std::atomic<bool>& stop_;
  int log_pages_ = 0;  // after the background's last commit, on its thread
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

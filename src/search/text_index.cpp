#include "search/text_index.h"

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <functional>

#include "database/core/background_checkpoints.h"
#include "database/core/schema.h"
#include "database/core/writer_waits.h"
#include "search/text_index_merging.h"
#include "search/text_index_store.h"

namespace search {
namespace {

// Up to this many listed notes are indexed before a search, in its call.
constexpr std::size_t kNotesIndexedInCall = 32;
// The background's transactions, of notes and of merge steps alike: as
// much work as fits in about 25 ms of the write lock, ended at the next note
// or merge step once a write of the program's own has waited 8 ms for the
// lock (writer_waits.h). A write then waits about that long and a commit,
// far from what a person notices, and the transactions stay large while
// writes come every few milliseconds: each adds a segment to merge, so that
// many short ones cost more than their notes. Only after a transaction that
// a write waited for does the background pause, so the write takes the lock
// (its busy handling tries every millisecond); otherwise it goes straight on.
constexpr std::size_t kMostNotesPerTransaction = 2000;
constexpr auto kTransactionTime = std::chrono::milliseconds(25);
constexpr auto kLetAWriteWait = std::chrono::milliseconds(8);
constexpr auto kPauseForAWaitingWrite = std::chrono::milliseconds(3);
constexpr int kIndexingBusyTimeoutMs = 5000;
// The pages a merge step writes (text_index_merging.h): a few milliseconds
// of work each (more where a word's entries run long, as they are written
// whole), so a waiting write is let through soon after it asks.
constexpr int kPagesPerMergeStep = 64;

// The test of a transaction begun at `began`: whether it has done enough.
std::function<bool()> enough_since(std::chrono::steady_clock::time_point began, const std::atomic<bool>& stop) {
  return [began, &stop] {
    return stop || db::writer_waiting_for(began) >= kLetAWriteWait ||
           std::chrono::steady_clock::now() - began >= kTransactionTime;
  };
}

// After each commit: the log's copy asked for (background_checkpoints.h),
// then a pause only if a write waited.
void after_commit(db::LogCopier& copier, std::chrono::steady_clock::time_point began) {
  copier.committed();
  if (db::writer_waited_since(began)) std::this_thread::sleep_for(kPauseForAWaitingWrite);
}

// Merge steps in transactions bounded in time until no level holds enough
// segments to merge; false when stopped.
bool merge_while_called_for(db::Connection& conn, db::LogCopier& copier, const std::atomic<bool>& stop) {
  for (;;) {
    if (stop) return false;
    const auto began = std::chrono::steady_clock::now();
    const auto merged = merge_index_step(conn, kPagesPerMergeStep, enough_since(began, stop));
    after_commit(copier, began);
    if (!merged || !*merged) return true;
  }
}

// Works through the list in transactions bounded in time, each followed by
// the merging it calls for, and once it is done merges to the normal shape
// (text_index_merging.h). Stopped, it leaves the table's own merging off:
// the next open resumes. Ended otherwise (the list done, or a note that
// cannot be read), it turns the table's own merging on again.
void index_in_background(db::Connection& conn, db::LogCopier& copier, const std::atomic<bool>& stop) {
  if (!hold_index_merging(conn)) return;
  for (bool more_notes = true; more_notes;) {
    const auto began = std::chrono::steady_clock::now();
    const auto indexed =
        index_pending_notes(conn, kMostNotesPerTransaction, PendingScope::Every, enough_since(began, stop));
    more_notes = indexed && *indexed > 0;
    after_commit(copier, began);
    if (!merge_while_called_for(conn, copier, stop)) return;
  }
  if (!tidy_index_merging(conn) || !merge_while_called_for(conn, copier, stop)) return;
  (void)release_index_merging(conn);
}

}  // namespace

TextIndex::~TextIndex() {
  if (!indexing_) return;
  indexing_->stop = true;
  indexing_->thread.join();
}

TextIndex::State TextIndex::bring_up(db::Connection& conn) {
  if (!sqlite3_get_autocommit(conn.handle())) return State::Unusable;
  if (!tables_ready_) {
    if (!db::ensure_text_index_tables(conn) || !register_text_index_lookups(conn)) return State::Unusable;
    tables_ready_ = true;
  }
  take_indexing();
  const auto pending = pending_notes(conn);
  if (!pending) return State::Unusable;
  const char* file = sqlite3_db_filename(conn.handle(), "main");
  // Many deleted notes (an emptied trash) are taken out in the background
  // too, but the index answers meanwhile: only stored notes keep it waiting.
  if ((pending->stored > kNotesIndexedInCall || pending->deleted > kNotesIndexedInCall) && file && *file) {
    start_indexing(file);
    merging_checked_ = true;  // the background indexing turns it on again
    if (pending->stored > kNotesIndexedInCall) return indexing_ ? State::Behind : State::Unusable;
  }
  // A background indexing that was stopped near its end (the program closed
  // or killed) left the table's own merging off.
  if (!merging_checked_) {
    const auto held = index_merging_held(conn);
    if (!held || (*held && !release_index_merging(conn))) return State::Unusable;
    merging_checked_ = true;
  }
  if (pending->stored + pending->deleted == 0) return State::Current;
  // A note that cannot be read stays listed: searches go the plain way,
  // which then answers what it answers, until it is written again. The
  // deleted notes a background indexing works through are left to it.
  const PendingScope scope = indexing_ ? PendingScope::StoredOnly : PendingScope::Every;
  for (;;) {
    const auto indexed = index_pending_notes(conn, kNotesIndexedInCall, scope);
    if (!indexed) return State::Unusable;
    if (*indexed == 0) return State::Current;
  }
}

void TextIndex::start_indexing(const std::string& path) {
  if (indexing_) return;
  auto indexing = std::make_unique<Indexing>();
  Indexing* run = indexing.get();
  try {
    run->thread = std::thread([run, path] {
      sqlite3* raw = nullptr;
      const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
      db::Connection conn(raw);
      if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kIndexingBusyTimeoutMs);
        // The index is derived from the notes: a commit of it lost to a power
        // cut is indexed again (the list goes back with it).
        if (conn.execute_batch("PRAGMA synchronous = NORMAL")) {
          db::LogCopier copier(raw, path, run->stop);
          index_in_background(conn, copier, run->stop);
        }
      }
      std::lock_guard guard(run->mutex);
      run->done = true;
      run->finished.notify_all();
    });
  } catch (const std::exception&) {
    return;  // no thread: the notes are indexed in calls once the list is short
  }
  indexing_ = std::move(indexing);
}

void TextIndex::take_indexing() {
  if (!indexing_) return;
  {
    std::lock_guard guard(indexing_->mutex);
    if (!indexing_->done) return;
  }
  indexing_->thread.join();
  indexing_.reset();
}

bool TextIndex::indexing_under_way() {
  if (!indexing_) return false;
  std::lock_guard guard(indexing_->mutex);
  return !indexing_->done;
}

void TextIndex::wait_for_indexing() {
  if (!indexing_) return;
  std::unique_lock lock(indexing_->mutex);
  indexing_->finished.wait(lock, [&] { return indexing_->done; });
}

}  // namespace search

#include "search/text_index.h"

#include <sqlite3.h>

#include <chrono>
#include <exception>

#include "search/text_index_store.h"

namespace search {
namespace {

// Up to this many listed notes are indexed before a search, in its call.
constexpr std::size_t kNotesIndexedInCall = 256;
// The background indexing's transactions: short, so a write of the user's
// never waits long for one, with a pause after each for such a write.
constexpr std::size_t kNotesPerTransaction = 6;
constexpr auto kPauseBetweenTransactions = std::chrono::milliseconds(15);
constexpr int kIndexingBusyTimeoutMs = 5000;

}  // namespace

TextIndex::~TextIndex() {
  if (!indexing_) return;
  indexing_->stop = true;
  indexing_->thread.join();
}

bool TextIndex::refresh(db::Connection& conn) {
  if (!sqlite3_get_autocommit(conn.handle())) return false;
  if (!tables_ready_) {
    if (!ensure_text_index_tables(conn) || !register_text_index_functions(conn)) return false;
    tables_ready_ = true;
  }
  take_indexing();
  const auto pending = pending_note_count(conn);
  if (!pending) return false;
  if (*pending == 0) return true;
  const char* file = sqlite3_db_filename(conn.handle(), "main");
  if (*pending > kNotesIndexedInCall && file && *file) {
    start_indexing(file);
    return false;
  }
  // A note that cannot be read stays listed: searches go the plain way,
  // which then answers what it answers, until it is written again.
  for (;;) {
    const auto indexed = index_pending_notes(conn, kNotesIndexedInCall);
    if (!indexed) return false;
    if (*indexed == 0) return true;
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
          while (!run->stop) {
            const auto indexed = index_pending_notes(conn, kNotesPerTransaction);
            if (!indexed || *indexed == 0) break;
            std::this_thread::sleep_for(kPauseBetweenTransactions);
          }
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

void TextIndex::wait_for_indexing() {
  if (!indexing_) return;
  std::unique_lock lock(indexing_->mutex);
  indexing_->finished.wait(lock, [&] { return indexing_->done; });
}

}  // namespace search

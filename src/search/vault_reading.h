// Reading notes for the search index: the whole vault, in slices read side by
// side (each on a connection of its own), each a range of notes at a time
// (each range its own short read, so a writer on another connection never
// waits long); and one note again after it was written.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "database/core/connection.h"
#include "search/indexed_vault.h"

namespace search {

struct VaultReadOptions {
  // Slices read side by side; 0: as many as the machine and the vault's size
  // make worth it.
  std::size_t slices = 0;
  std::size_t notes_per_read = 256;
  // Called (from any of the reading threads) after each range is read, with
  // no statement open; for tests that write while a reading is under way.
  std::function<void()> after_range;
};

// What the owner of a reading tells it while it runs: to stop, or to give
// way (wait between two ranges) while it answers a search without the index,
// so that the reading does not slow that answer down.
class ReadingControl {
 public:
  void stop();
  bool stopped() const { return stopped_; }
  void hold();
  void release();
  // Between two ranges: waits while a hold is taken, unless stopped.
  void give_way() const;

 private:
  std::atomic<bool> stopped_ = false;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  int holds_ = 0;  // under `mutex_`
};

// Every live note with its blocks: the first slice through `conn`, the others
// through connections of their own to the file at `path` (none when `path`
// is empty: then `conn` reads all). Ends with a failure once stopped.
db::StorageResult<IndexedVault> read_vault(db::Connection& conn, const std::string& path,
                                           const VaultReadOptions& options, const ReadingControl& control);

// The live note at `rowid` as the index holds it (its folder placed in
// `vault`'s table), or none when there is no live note there.
db::StorageResult<std::optional<IndexedNote>> read_note(db::Connection& conn, std::int64_t rowid, IndexedVault& vault);

// A connection of its own to the database file at `path`, for reading only.
db::StorageResult<db::Connection> open_reading_connection(const std::string& path);

}  // namespace search

// The search's in-memory index: every live note with its texts lower-cased
// (indexed_note.h) and, for every trigram of those texts, the notes that hold
// it (trigram_postings.h). A search looks up the trigrams of its words,
// checks the few notes that hold them all exactly as the plain search would,
// and so answers exactly what the plain search answers (note_search.h): the
// same hits, scores, order and snippets.
//
// The vault is read in the background (vault_reading.h: in slices side by
// side, each on a connection of its own, a range of notes at a time); until
// that reading is done, searches are answered the plain way and never wait
// for it, and the reading gives way while they run. From the moment a
// reading starts, the index follows every write to `documents` and `blocks`
// on the caller's connection through its pre-update hook, which sees each
// row before it changes (rows removed by a cascade, a REPLACE or a blob write
// included): the notes written are read again at the next search, so a write
// made while the vault is being read is not lost. A commit by another
// connection to the same file ("PRAGMA data_version"), a replaced hook, more
// written rows than are worth following one by one, or more changed notes
// than the trigram lists are worth keeping for make it read everything again.
// It is used only outside a transaction, so a rollback can never leave it
// holding rows that were undone. The index owns the connection's pre-update
// hook; nothing else in the system sets one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "database/core/connection.h"
#include "search/indexed_vault.h"
#include "search/search_query.h"
#include "search/search_records.h"
#include "search/vault_reading.h"

namespace search {

class SearchIndex {
 public:
  SearchIndex() = default;
  explicit SearchIndex(VaultReadOptions reading) : reading_options_(std::move(reading)) {}
  // Stops a reading under way and waits for it to end.
  ~SearchIndex();
  SearchIndex(const SearchIndex&) = delete;
  SearchIndex& operator=(const SearchIndex&) = delete;

  // Whether the plain search's block statement takes the query's words as
  // plain substring tests: no NUL in a word, each pattern within the store's
  // LIKE length limit, few enough words for one statement, and each word
  // lower-cased all through.
  static bool serves(db::Connection& conn, const SearchQuery& query);

  // Brings the index up to date on the caller's locked connection, and
  // starts reading the vault in the background when it must be read. False
  // when the index cannot be used now: inside a transaction, while the vault
  // is being read, or after a row could not be read (it is read again once
  // something was written); the caller then searches the plain way.
  bool refresh(db::Connection& conn);

  // The search over the index; `query` is not empty, `serves(query)` and
  // `refresh` just answered true.
  db::StorageResult<std::vector<SearchHit>> search(db::Connection& conn, const SearchQuery& query) const;

  // For tests and the benchmark: waits until a reading under way has ended
  // (the next `refresh` takes it in).
  void wait_for_reading();
  // How often a reading of the whole vault began.
  std::uint64_t full_reads() const { return full_reads_; }

  // From the pre-update hook: a row of `table` in `database` is about to
  // change (`before` and `after` are its rowids, as the hook gives them).
  void saw_write(sqlite3* db, int operation, std::string_view database, std::string_view table,
                 std::int64_t before, std::int64_t after);

 private:
  // A reading of the whole vault on a thread of its own.
  struct Reading {
    std::pair<std::uint64_t, std::int64_t> started_at;  // writes seen, data version
    ReadingControl control;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;  // under `mutex`
    std::optional<db::StorageResult<IndexedVault>> result;
    std::thread thread;
  };

  void hook_into(db::Connection& conn);
  void forget_writes();
  void start_reading(db::Connection& conn, std::int64_t version);
  void take_reading(std::int64_t version);
  // Reads the written notes again; false when they were too many to follow.
  db::StorageResult<bool> follow_writes(db::Connection& conn);

  VaultReadOptions reading_options_;
  std::unique_ptr<IndexedVault> vault_;  // none: the vault must be read
  std::int64_t data_version_ = 0;
  std::unique_ptr<Reading> reading_;
  bool reading_missed_writes_ = false;

  // What was written since the vault was read: rowids of note rows, ids of
  // the notes that blocks were written away from, rowids of blocks written.
  std::unordered_set<std::int64_t> written_notes_;
  std::unordered_set<std::string> written_owners_;
  std::unordered_set<std::int64_t> written_blocks_;
  bool too_many_written_ = false;
  int document_id_column_ = -1;  // of `blocks`, for the hook

  // Rows written since the index was made, and where the last failed
  // reading stood: an unreadable vault is not read again until it changes.
  std::uint64_t writes_ = 0;
  std::optional<std::pair<std::uint64_t, std::int64_t>> failed_at_;
  std::uint64_t full_reads_ = 0;
};

}  // namespace search

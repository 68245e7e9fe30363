// The search's in-memory index: every live note with its block texts already
// folded and lower-cased, so that a search scans memory instead of reading
// and lower-casing the whole vault again.
//
// It answers exactly what the plain search answers (note_search.h): it holds
// the rows that search would read, in the order it would read them. It
// follows every write to `documents` and `blocks` through the connection's
// pre-update hook, which sees each row before it changes (rows removed by a
// cascade, a REPLACE or a blob write included): the written rows are read
// again at the next search. A commit by another connection to the same file
// ("PRAGMA data_version"), a replaced hook, or more written rows than are
// worth following one by one make it read everything again. It is used only
// outside a transaction, so a rollback can never leave it holding rows that
// were undone. The index owns the connection's pre-update hook; nothing else
// in the system sets one.
//
// It costs memory: about the block text once more (its folded form), and
// again for blocks whose full lower-casing differs from the folded form
// (capitals beyond A to Z). Its first search reads the whole vault.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "database/connection.h"
#include "database/note_records.h"
#include "search/search_query.h"
#include "search/search_records.h"

namespace search {

struct IndexedBlock {
  std::int64_t rowid = 0;
  // The content with A to Z folded: what the store's LIKE compares, up to
  // `like_size` bytes (the LIKE operator ends a text at its first NUL).
  std::string folded;
  std::size_t like_size = 0;
  // The full lower-case mapping of the content, when it differs from `folded`.
  std::string lowered_if_different;

  std::string_view like_text() const { return std::string_view(folded).substr(0, like_size); }
  std::string_view lowered() const {
    return lowered_if_different.empty() ? std::string_view(folded) : std::string_view(lowered_if_different);
  }
};

struct IndexedNote {
  db::Document note;
  std::string title;                 // lower-cased
  std::vector<std::string> tags;     // lower-cased
  std::string property_text;         // lower-cased, as scoring reads it
  std::string content;               // lower-cased `content`
  std::vector<IndexedBlock> blocks;  // by rowid
};

class SearchIndex {
 public:
  SearchIndex() = default;
  SearchIndex(const SearchIndex&) = delete;
  SearchIndex& operator=(const SearchIndex&) = delete;

  // Whether the plain search's block statement takes the query's words as
  // plain substring tests: no NUL in a word, each pattern within the store's
  // LIKE length limit, and few enough words for one statement.
  static bool serves(db::Connection& conn, const SearchQuery& query);

  // Brings the index up to date on the caller's locked connection. False when
  // it cannot be used now (inside a transaction, or a row could not be read:
  // the next refresh reads everything again); the caller then searches the
  // plain way.
  bool refresh(db::Connection& conn);

  // The search over the index; `query` is not empty, `serves(query)` and
  // `refresh` just answered true.
  db::StorageResult<std::vector<SearchHit>> search(db::Connection& conn, const SearchQuery& query) const;

  // How often the whole vault has been read, for tests and the benchmark.
  std::uint64_t full_reads() const { return full_reads_; }

  // From the pre-update hook: a row of `table` in the main database is about
  // to change.
  void saw_write(std::string_view database, std::string_view table, std::int64_t rowid);

 private:
  db::StorageResult<void> rebuild(db::Connection& conn);
  db::StorageResult<void> reload_note(db::Connection& conn, std::int64_t rowid);
  db::StorageResult<void> reload_block(db::Connection& conn, std::int64_t rowid);
  void drop_note(std::int64_t rowid);
  void drop_block(std::int64_t rowid);

  // The live notes in the order the plain search reads them (by rowid).
  std::map<std::int64_t, IndexedNote> notes_;
  std::unordered_map<std::string, std::int64_t> note_by_id_;
  std::unordered_map<std::int64_t, std::int64_t> block_owner_;  // block rowid -> note rowid
  std::unordered_set<std::int64_t> written_notes_;
  std::unordered_set<std::int64_t> written_blocks_;
  bool complete_ = false;  // false: everything is read again
  std::int64_t data_version_ = 0;
  // Rows written since the index was opened, and where the last failed
  // reading stood: an unreadable vault is not read again until it changes.
  std::uint64_t writes_ = 0;
  std::optional<std::pair<std::uint64_t, std::int64_t>> failed_at_;
  std::uint64_t full_reads_ = 0;
};

}  // namespace search

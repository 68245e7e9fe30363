/*
 * Turns the live rows of `documents` and their `blocks` into `IndexedNote`s. `read_vault` cuts the
 * rowids into adjoining ranges, has `read_slice` read each on its own thread or on the calling
 * one, and joins the finished slices in rowid order. `read_slice` alternates a query for notes
 * with one for their blocks, and asks the shared `ReadingControl` before each pair whether to wait
 * or stop. `read_note` builds a single note through the same statement and `index_note`. One
 * failed slice fails the whole reading.
 */
#include "search/vault_reading.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <thread>
#include <vector>

#include "base/format.h"
#include "base/try.h"

namespace search {
namespace {

// How long SQLite retries a locked file before a statement fails as busy: five seconds.
constexpr int kReadingBusyTimeoutMs = 5000;

// A note row of the index's statements: the note, the stored text of its
// properties and its rowid.
struct NoteRow {
  db::Document note;
  std::optional<std::string> properties;
  std::int64_t rowid = 0;
};

// The note statement of the plain search, with the properties column again
// (as stored) and the rowid after the note's columns.
std::string note_statement(std::string_view condition) {
  return ov::format("SELECT {}, properties, rowid FROM documents WHERE deleted_at IS NULL AND {}",
                    db::DOCUMENT_COLUMNS, condition);
}

// The places follow `note_statement`: `DOCUMENT_COLUMNS` fills 0 to 12, so the repeated properties
// are at 13 and the rowid at 14. A column added there shifts both.
db::StorageResult<NoteRow> map_note_row(const db::Row& row) {
  NoteRow r;
  OV_TRY(r.note, db::map_document_row(row));
  OV_TRY(r.properties, row.optional_text(13));
  OV_TRY(r.rowid, row.int64(14));
  return r;
}

// Null properties become an empty text, which the search takes as a note without properties.
db::StorageResult<IndexedNote> index_note(const NoteRow& row, std::span<const std::string> blocks,
                                          std::uint32_t folder) {
  return IndexedNote::make(row.rowid, row.note, row.properties.value_or(""), blocks, folder);
}

struct BlockRow {
  std::int64_t note_rowid = 0;
  std::string content;
};

// The notes with rowids from `first` to `last`, a range at a time.
db::StorageResult<VaultSlice> read_slice(db::Connection& conn, std::int64_t first, std::int64_t last,
                                       const VaultReadOptions& options, const ReadingControl& control) {
  const std::string notes_sql = note_statement("rowid >= ?1 AND rowid <= ?2 ORDER BY rowid LIMIT ?3");
  // Ordered by note and then by block rowid, so that one forward walk can deal the blocks out to
  // the notes. The order within a note must stay that of `read_note` and of the search's own block
  // query, which pair blocks by position.
  constexpr std::string_view blocks_sql =
      "SELECT d.rowid, b.content FROM documents d JOIN blocks b ON b.document_id = d.id "
      "WHERE d.deleted_at IS NULL AND d.rowid >= ?1 AND d.rowid <= ?2 ORDER BY d.rowid, b.rowid";
  VaultSlice slice;
  TrigramCollector trigrams;
  std::vector<std::string> contents;
  for (std::int64_t from = first;;) {
    // The wait comes before the test because a stop also ends the wait; a reading stopped while
    // held then fails here without another query.
    control.give_way();
    if (control.stopped()) return db::storage_failure("The search index reading was stopped");
    OV_TRY(const auto notes,
           conn.query(notes_sql, {from, last, static_cast<std::int64_t>(options.notes_per_read)}, map_note_row));
    if (notes.empty()) break;
    // The limit may have cut the range short, so the blocks are asked for only up to the last note
    // that was read.
    const std::int64_t to = notes.back().rowid;
    OV_TRY(auto blocks, conn.query(blocks_sql, {from, to}, [](const db::Row& row) -> db::StorageResult<BlockRow> {
      BlockRow r;
      OV_TRY(r.note_rowid, row.int64(0));
      OV_TRY(r.content, row.text(1));
      return r;
    }));
    if (options.after_range) options.after_range();

    // Both come in rowid order of the notes; a block of a note that is not
    // among them was written since and is followed as such.
    std::size_t next_block = 0;
    // With notes 5 and 9 and blocks of 5, 5, 7 and 9, note 5 takes two blocks, the block of 7 is
    // skipped and note 9 takes the last.
    for (const NoteRow& row : notes) {
      while (next_block < blocks.size() && blocks[next_block].note_rowid < row.rowid) ++next_block;
      contents.clear();
      for (; next_block < blocks.size() && blocks[next_block].note_rowid == row.rowid; ++next_block) {
        contents.push_back(std::move(blocks[next_block].content));
      }
      OV_TRY(IndexedNote note, index_note(row, contents, slice.folder_place(row.note.folder_id)));
      trigrams.clear();
      note.add_searched_texts(trigrams);
      slice.add(std::move(note), trigrams.trigrams());
    }
    // Tested before the step forward: the last slice ends at the largest int64, where `to + 1`
    // would overflow.
    if (to >= last) break;
    from = to + 1;
  }
  slice.finish();
  return slice;
}

// A set number of slices wins. Otherwise there is one per 2048 notes, at most four and at most
// half the hardware threads: with 8 threads, 5000 notes give 2 slices and 20000 give 4. The inner
// `max` covers a thread count reported as 0, which would put the upper bound of the clamp below
// its lower one.
std::size_t slices_worth_reading(const VaultReadOptions& options, std::size_t notes) {
  if (options.slices > 0) return options.slices;
  constexpr std::size_t kMostSlices = 4;
  constexpr std::size_t kFewestNotesASlice = 2048;
  const std::size_t threads = std::max<std::size_t>(1, std::thread::hardware_concurrency() / 2);
  return std::clamp<std::size_t>(notes / kFewestNotesASlice, 1, std::min(threads, kMostSlices));
}

}  // namespace

// Set under the mutex although it is atomic, so that a thread in `give_way` cannot miss the
// wake-up between its test and its sleep. Nothing clears it again.
void ReadingControl::stop() {
  std::lock_guard guard(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

void ReadingControl::hold() {
  std::lock_guard guard(mutex_);
  ++holds_;
}

// Holds are counted, so only the last release wakes the readers. Each release must pair with a
// `hold`: below zero the count no longer equals 0 and readers would keep waiting.
void ReadingControl::release() {
  std::lock_guard guard(mutex_);
  if (--holds_ == 0) changed_.notify_all();
}

void ReadingControl::give_way() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return holds_ == 0 || stopped_; });
}

db::StorageResult<IndexedVault> read_vault(db::Connection& conn, const std::string& path,
                                           const VaultReadOptions& options, const ReadingControl& control) {
  // Slices of about as many live notes each; a note added meanwhile lands in
  // one of them or is followed as written.
  OV_TRY(const auto rowids, conn.query("SELECT rowid FROM documents WHERE deleted_at IS NULL ORDER BY rowid", {},
                                       [](const db::Row& row) { return row.int64(0); }));
  const std::size_t count = path.empty() ? 1 : slices_worth_reading(options, rowids.size());
  // The first range starts at the smallest int64 and the last ends at the largest, so that notes
  // outside the listed rowids still fall into a slice.
  std::vector<std::int64_t> firsts = {std::numeric_limits<std::int64_t>::min()};
  for (std::size_t k = 1; k < count; ++k) {
    const std::int64_t first = rowids[k * rowids.size() / count];
    // With more slices than notes a rowid comes up twice: 2 notes in 4 slices give places 0, 1 and
    // 1. The repeat is dropped, so the starts keep rising.
    if (first > firsts.back()) firsts.push_back(first);
  }
  const auto last_of = [&](std::size_t k) {
    return k + 1 < firsts.size() ? firsts[k + 1] - 1 : std::numeric_limits<std::int64_t>::max();
  };

  // Sized before any thread starts: each reading writes only its own element, so no lock is
  // needed, and the results are looked at after the joins.
  std::vector<std::optional<db::StorageResult<VaultSlice>>> slices(firsts.size());
  const auto read = [&](std::size_t k, db::Connection* own) {
    // An exception that left a thread's function would end the process, so it becomes the slice's
    // failure.
    try {
      if (own) {
        slices[k] = read_slice(*own, firsts[k], last_of(k), options, control);
      } else {
        auto opened = open_reading_connection(path);
        slices[k] = opened ? read_slice(*opened, firsts[k], last_of(k), options, control)
                          : db::StorageResult<VaultSlice>(std::unexpected(opened.error()));
      }
    } catch (const std::exception& e) {
      slices[k] = db::storage_failure(e.what());
    }
  };
  std::vector<std::thread> others;
  try {
    for (std::size_t k = 1; k < firsts.size(); ++k) others.emplace_back(read, k, nullptr);
  } catch (const std::exception&) {
    // Fewer threads than slices: this one reads the rest.
  }
  // Slice 0 is kept for `conn`, so `others` covers slices 1 to its size and the rest start one
  // further on.
  for (std::size_t k = others.size() + 1; k < firsts.size(); ++k) read(k, nullptr);
  read(0, &conn);
  for (std::thread& thread : others) thread.join();

  std::vector<VaultSlice> read_slices;
  for (auto& slice : slices) {
    if (!*slice) return std::unexpected(slice->error());
    read_slices.push_back(std::move(**slice));
  }
  return IndexedVault(std::move(read_slices));
}

db::StorageResult<std::optional<IndexedNote>> read_note(db::Connection& conn, std::int64_t rowid, IndexedVault& vault) {
  OV_TRY(const auto row, conn.query_optional(note_statement("rowid = ?1"), {rowid}, map_note_row));
  if (!row) return std::optional<IndexedNote>();
  OV_TRY(const auto contents, conn.query("SELECT content FROM blocks WHERE document_id = ?1 ORDER BY rowid",
                                         {std::string_view(row->note.id)},
                                         [](const db::Row& r) { return r.text(0); }));
  OV_TRY(IndexedNote note, index_note(*row, contents, vault.folder_place(row->note.folder_id)));
  return std::optional<IndexedNote>(std::move(note));
}

db::StorageResult<db::Connection> open_reading_connection(const std::string& path) {
  sqlite3* raw = nullptr;
  // Without SQLite's own mutex a connection may serve only one thread at a time, which holds as
  // each slice opens its own.
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  db::Connection conn(raw);
  // SQLite mostly gives a handle even when opening fails, and the error is read from it; without
  // one, only the code's general text is left.
  if (rc != SQLITE_OK) {
    if (!raw) return db::storage_failure(sqlite3_errstr(rc));
    return std::unexpected(conn.last_error());
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kReadingBusyTimeoutMs);
  return conn;
}

}  // namespace search

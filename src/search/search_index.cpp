// The pre-update hook is part of the system's SQLite build (Debian enables
// it); its declarations are only visible with this switch.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "search/search_index.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>

#include "base/try.h"
#include "search/vault_search.h"
#include "text/case.h"

namespace search {
namespace {

// More words than this and the plain search's statement grows towards the
// store's limits on expressions; the index leaves such a query to it.
constexpr std::size_t kMaxIndexedWords = 100;
// More written rows than this between two searches are read again as a whole.
constexpr std::size_t kMaxFollowedRows = 20000;
// Changed notes are tried by every search; past this many (or an eighth of
// the vault) the vault is read again for fresh trigram lists.
constexpr std::size_t kMinChangedNotesKept = 2048;

void on_preupdate(void* self, sqlite3* db, int operation, const char* database, const char* table,
                  sqlite3_int64 before, sqlite3_int64 after) {
  static_cast<SearchIndex*>(self)->saw_write(db, operation, database, table, before, after);
}

db::StorageResult<std::int64_t> data_version(db::Connection& conn) {
  return conn.query_one("PRAGMA data_version", {}, [](const db::Row& row) { return row.int64(0); });
}

}  // namespace

SearchIndex::~SearchIndex() {
  if (!reading_) return;
  reading_->control.stop();
  reading_->thread.join();
}

bool SearchIndex::serves(db::Connection& conn, const SearchQuery& query) {
  if (query.words.size() > kMaxIndexedWords) return false;
  const auto limit = static_cast<std::size_t>(sqlite3_limit(conn.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1));
  for (const std::string& word : query.words) {
    if (word.find('\0') != std::string::npos) return false;
    std::size_t pattern_bytes = 2 + word.size();
    for (const char c : word) pattern_bytes += c == '\\' || c == '%' || c == '_';
    if (pattern_bytes > limit) return false;
    // The index finds a word's LIKE matches in lower-cased text; a word that
    // lower-casing would change again has no place there.
    if (text::to_lower(word) != word) return false;
  }
  return true;
}

void SearchIndex::saw_write(sqlite3* db, int operation, std::string_view database, std::string_view table,
                            std::int64_t before, std::int64_t after) {
  if (database != "main" || (table != "documents" && table != "blocks")) return;
  ++writes_;
  if ((!vault_ && !reading_) || too_many_written_) return;
  if (table == "documents") {
    if (operation != SQLITE_INSERT) written_notes_.insert(before);
    if (operation != SQLITE_DELETE) written_notes_.insert(after);
  } else {
    // The note a block leaves is known only from the row as it was. Every
    // block row counts towards the rows followed, also one that is gone.
    sqlite3_value* owner = nullptr;
    if (operation != SQLITE_INSERT) {
      if (document_id_column_ < 0 || sqlite3_preupdate_old(db, document_id_column_, &owner) != SQLITE_OK) {
        too_many_written_ = true;
      } else if (const unsigned char* id = sqlite3_value_text(owner)) {
        written_owners_.emplace(reinterpret_cast<const char*>(id), static_cast<std::size_t>(sqlite3_value_bytes(owner)));
      }
      written_blocks_.insert(before);
    }
    if (operation != SQLITE_DELETE) written_blocks_.insert(after);
  }
  if (written_notes_.size() + written_blocks_.size() > kMaxFollowedRows) {
    too_many_written_ = true;
  }
  if (too_many_written_) forget_writes();
}

void SearchIndex::forget_writes() {
  written_notes_.clear();
  written_owners_.clear();
  written_blocks_.clear();
}

void SearchIndex::hook_into(db::Connection& conn) {
  // Setting the hook each time also notices a hook that was replaced: writes
  // may have gone unseen since, so everything is read again.
  if (sqlite3_preupdate_hook(conn.handle(), &on_preupdate, this) == this) return;
  vault_.reset();
  reading_missed_writes_ = true;
  failed_at_.reset();
  forget_writes();
  auto column = conn.query_optional("SELECT cid FROM pragma_table_info('blocks') WHERE name = 'document_id'", {},
                                    [](const db::Row& row) { return row.int64(0); });
  document_id_column_ = column && *column ? static_cast<int>(**column) : -1;
}

bool SearchIndex::refresh(db::Connection& conn) {
  hook_into(conn);
  if (!sqlite3_get_autocommit(conn.handle())) return false;
  const auto version = data_version(conn);
  if (!version) return false;
  take_reading(*version);
  if (vault_ && *version != data_version_) vault_.reset();
  if (vault_) {
    const auto followed = follow_writes(conn);
    if (!followed) {
      vault_.reset();
      failed_at_ = std::pair{writes_, *version};
    } else if (!*followed ||
               vault_->changed_count() > std::max(kMinChangedNotesKept, vault_->note_count() / 8)) {
      vault_.reset();
    }
  }
  if (!vault_) start_reading(conn, *version);
  return vault_ != nullptr;
}

void SearchIndex::start_reading(db::Connection& conn, std::int64_t version) {
  if (reading_ || failed_at_ == std::pair{writes_, version}) return;
  failed_at_.reset();
  forget_writes();
  too_many_written_ = false;
  reading_missed_writes_ = false;
  ++full_reads_;
  const char* file = sqlite3_db_filename(conn.handle(), "main");
  if (!file || !*file) {
    // A database without a file cannot be read from elsewhere: read it here.
    const ReadingControl control;
    auto read = read_vault(conn, "", reading_options_, control);
    if (read) {
      vault_ = std::make_unique<IndexedVault>(std::move(*read));
      data_version_ = version;
    } else {
      failed_at_ = std::pair{writes_, version};
    }
    return;
  }
  auto reading = std::make_unique<Reading>();
  reading->started_at = {writes_, version};
  Reading* r = reading.get();
  try {
    r->thread = std::thread([r, path = std::string(file), options = reading_options_] {
      db::StorageResult<IndexedVault> read = [&]() -> db::StorageResult<IndexedVault> {
        try {
          OV_TRY(auto own, open_reading_connection(path));
          return read_vault(own, path, options, r->control);
        } catch (const std::exception& e) {
          return db::storage_failure(e.what());
        }
      }();
      std::lock_guard guard(r->mutex);
      r->result = std::move(read);
      r->done = true;
      r->finished.notify_all();
    });
  } catch (const std::exception&) {
    failed_at_ = std::pair{writes_, version};  // no thread to read with: the plain search answers
    return;
  }
  reading_ = std::move(reading);
}

void SearchIndex::take_reading(std::int64_t version) {
  if (!reading_) return;
  {
    std::lock_guard guard(reading_->mutex);
    if (!reading_->done) return;
  }
  reading_->thread.join();
  const std::unique_ptr<Reading> reading = std::move(reading_);
  db::StorageResult<IndexedVault>& read = *reading->result;
  if (!read) {
    failed_at_ = reading->started_at;
    return;
  }
  // Another connection committed, or writes went unseen, while it read: the
  // reading may have missed something, so a new one starts.
  if (reading_missed_writes_ || too_many_written_ || reading->started_at.second != version) return;
  vault_ = std::make_unique<IndexedVault>(std::move(*read));
  data_version_ = version;
}

db::StorageResult<bool> SearchIndex::follow_writes(db::Connection& conn) {
  if (too_many_written_) return false;
  std::unordered_set<std::int64_t> rowids = std::move(written_notes_);
  for (const std::string& id : written_owners_) {
    OV_TRY(const auto rowid, conn.query_optional("SELECT rowid FROM documents WHERE id = ?1", {std::string_view(id)},
                                                 [](const db::Row& row) { return row.int64(0); }));
    if (rowid) rowids.insert(*rowid);
  }
  for (const std::int64_t block : written_blocks_) {
    OV_TRY(const auto rowid,
           conn.query_optional("SELECT d.rowid FROM blocks b JOIN documents d ON d.id = b.document_id WHERE b.rowid = ?1",
                               {block}, [](const db::Row& row) { return row.int64(0); }));
    if (rowid) rowids.insert(*rowid);
  }
  forget_writes();
  for (const std::int64_t rowid : rowids) {
    OV_TRY(auto note, read_note(conn, rowid, *vault_));
    if (note) {
      vault_->put(std::move(*note));
    } else {
      vault_->remove(rowid);
    }
  }
  return true;
}

void SearchIndex::wait_for_reading() {
  if (!reading_) return;
  std::unique_lock lock(reading_->mutex);
  reading_->finished.wait(lock, [&] { return reading_->done; });
}

db::StorageResult<std::vector<SearchHit>> SearchIndex::search(db::Connection& conn, const SearchQuery& query) const {
  return search_vault(conn, *vault_, query);
}

}  // namespace search

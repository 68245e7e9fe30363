// The pre-update hook is part of the system's SQLite build (Debian enables
// it); its declarations are only visible with this switch.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "search/search_index.h"

#include <sqlite3.h>
#include <string.h>

#include <algorithm>

#include "base/format.h"
#include "base/try.h"
#include "text/lower_case.h"
#include "search/property_text.h"
#include "search/search_ranking.h"
#include "search/search_scoring.h"
#include "text/case.h"

namespace search {
namespace {

// More words than this and the plain search's statement grows towards the
// store's limits on expressions; the index leaves such a query to it.
constexpr std::size_t kMaxIndexedWords = 100;
// More written rows than this between two searches are read again as a whole.
constexpr std::size_t kMaxFollowedRows = 20000;

void on_preupdate(void* self, sqlite3*, int operation, const char* database, const char* table, sqlite3_int64 before,
                  sqlite3_int64 after) {
  auto* index = static_cast<SearchIndex*>(self);
  if (operation != SQLITE_INSERT) index->saw_write(database, table, before);
  if (operation != SQLITE_DELETE) index->saw_write(database, table, after);
}

db::StorageResult<std::int64_t> data_version(db::Connection& conn) {
  return conn.query_one("PRAGMA data_version", {}, [](const db::Row& row) { return row.int64(0); });
}

struct NoteRow {
  db::Document note;
  std::int64_t rowid = 0;
};

db::StorageResult<NoteRow> map_note_row(const db::Row& row) {
  NoteRow r;
  OV_TRY(r.note, db::map_document_row(row));
  OV_TRY(r.rowid, row.int64(13));
  return r;
}

// A block row made into its index entry as it is read, so the stored text
// is not held twice.
struct BlockRow {
  std::string document_id;
  IndexedBlock block;
};

IndexedBlock index_block(std::int64_t rowid, std::string_view content);

db::StorageResult<BlockRow> map_block_row(const db::Row& row) {
  BlockRow r;
  OV_TRY(const std::int64_t rowid, row.int64(0));
  OV_TRY(r.document_id, row.text(1));
  OV_TRY(const std::string content, row.text(2));
  r.block = index_block(rowid, content);
  return r;
}

// The note statement of the plain search, with the rowid after the columns.
std::string note_statement(std::string_view condition) {
  return ov::format("SELECT {}, rowid FROM documents WHERE deleted_at IS NULL{}", db::DOCUMENT_COLUMNS, condition);
}

IndexedNote index_note(db::Document note) {
  IndexedNote indexed;
  indexed.title = text::lower_case(note.title);
  indexed.tags.reserve(note.tags.size());
  for (const std::string& tag : note.tags) indexed.tags.push_back(text::lower_case(tag));
  indexed.property_text = lowered_property_text(note.properties);
  indexed.content = text::lower_case(note.content);
  indexed.note = std::move(note);
  return indexed;
}

IndexedBlock index_block(std::int64_t rowid, std::string_view content) {
  IndexedBlock block{rowid, text::ascii_lower(content), std::min(content.find('\0'), content.size()), {}};
  const bool ascii = std::ranges::all_of(content, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    std::string lowered = text::to_lower(content);
    if (lowered != block.folded) block.lowered_if_different = std::move(lowered);
  }
  return block;
}

bool by_rowid(const IndexedBlock& block, std::int64_t rowid) { return block.rowid < rowid; }

bool like_matches(const IndexedBlock& block, const std::vector<std::string>& words) {
  const std::string_view text = block.like_text();
  for (const std::string& word : words) {
    if (memmem(text.data(), text.size(), word.data(), word.size()) != nullptr) return true;
  }
  return false;
}

}  // namespace

bool SearchIndex::serves(db::Connection& conn, const SearchQuery& query) {
  if (query.words.size() > kMaxIndexedWords) return false;
  const auto limit = static_cast<std::size_t>(sqlite3_limit(conn.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1));
  for (const std::string& word : query.words) {
    if (word.find('\0') != std::string::npos) return false;
    std::size_t pattern_bytes = 2 + word.size();
    for (const char c : word) pattern_bytes += c == '\\' || c == '%' || c == '_';
    if (pattern_bytes > limit) return false;
  }
  return true;
}

void SearchIndex::saw_write(std::string_view database, std::string_view table, std::int64_t rowid) {
  if (database != "main" || (table != "documents" && table != "blocks")) return;
  ++writes_;
  if (!complete_) return;
  if (table == "documents") {
    written_notes_.insert(rowid);
  } else {
    written_blocks_.insert(rowid);
  }
  if (written_notes_.size() + written_blocks_.size() > kMaxFollowedRows) complete_ = false;
}

bool SearchIndex::refresh(db::Connection& conn) {
  // Setting the hook each time also notices a hook that was replaced: writes
  // may have gone unseen since, so everything is read again.
  if (sqlite3_preupdate_hook(conn.handle(), &on_preupdate, this) != this) {
    complete_ = false;
    failed_at_.reset();
  }
  if (!sqlite3_get_autocommit(conn.handle())) return false;
  const auto version = data_version(conn);
  if (!version) return false;
  if (*version != data_version_) complete_ = false;
  if (!complete_ && failed_at_ == std::pair{writes_, *version}) return false;

  auto updated = [&]() -> db::StorageResult<void> {
    if (!complete_) return rebuild(conn);
    for (const std::int64_t rowid : written_notes_) OV_CHECK(reload_note(conn, rowid));
    for (const std::int64_t rowid : written_blocks_) OV_CHECK(reload_block(conn, rowid));
    return {};
  }();
  written_notes_.clear();
  written_blocks_.clear();
  complete_ = updated.has_value();
  data_version_ = *version;
  if (!complete_) {
    notes_.clear();
    note_by_id_.clear();
    block_owner_.clear();
    failed_at_ = std::pair{writes_, *version};
    return false;
  }
  failed_at_.reset();
  return true;
}

db::StorageResult<void> SearchIndex::rebuild(db::Connection& conn) {
  ++full_reads_;
  notes_.clear();
  note_by_id_.clear();
  block_owner_.clear();
  OV_TRY(auto notes, conn.query(note_statement(""), {}, map_note_row));
  for (NoteRow& row : notes) {
    note_by_id_.emplace(row.note.id, row.rowid);
    notes_.emplace(row.rowid, index_note(std::move(row.note)));
  }
  OV_TRY(auto blocks,
         conn.query("SELECT rowid, document_id, content FROM blocks "
                    "WHERE document_id IN (SELECT id FROM documents WHERE deleted_at IS NULL)",
                    {}, map_block_row));
  for (BlockRow& row : blocks) {
    const auto owner = note_by_id_.find(row.document_id);
    if (owner == note_by_id_.end()) continue;
    block_owner_.emplace(row.block.rowid, owner->second);
    notes_.at(owner->second).blocks.push_back(std::move(row.block));
  }
  for (auto& [rowid, note] : notes_) {
    std::ranges::sort(note.blocks, {}, &IndexedBlock::rowid);
  }
  return {};
}

void SearchIndex::drop_note(std::int64_t rowid) {
  const auto found = notes_.find(rowid);
  if (found == notes_.end()) return;
  for (const IndexedBlock& block : found->second.blocks) block_owner_.erase(block.rowid);
  if (const auto id = note_by_id_.find(found->second.note.id); id != note_by_id_.end() && id->second == rowid) {
    note_by_id_.erase(id);
  }
  notes_.erase(found);
}

db::StorageResult<void> SearchIndex::reload_note(db::Connection& conn, std::int64_t rowid) {
  drop_note(rowid);
  OV_TRY(auto row, conn.query_optional(note_statement(" AND rowid = ?1"), {rowid}, map_note_row));
  if (!row) return {};
  OV_TRY(auto blocks, conn.query("SELECT rowid, document_id, content FROM blocks WHERE document_id = ?1",
                                 {row->note.id}, map_block_row));
  IndexedNote indexed = index_note(std::move(row->note));
  for (BlockRow& block : blocks) {
    block_owner_[block.block.rowid] = rowid;
    indexed.blocks.push_back(std::move(block.block));
  }
  std::ranges::sort(indexed.blocks, {}, &IndexedBlock::rowid);
  note_by_id_[indexed.note.id] = rowid;
  notes_.insert_or_assign(rowid, std::move(indexed));
  return {};
}

void SearchIndex::drop_block(std::int64_t rowid) {
  const auto owner = block_owner_.find(rowid);
  if (owner == block_owner_.end()) return;
  auto& blocks = notes_.at(owner->second).blocks;
  const auto at = std::lower_bound(blocks.begin(), blocks.end(), rowid, by_rowid);
  if (at != blocks.end() && at->rowid == rowid) blocks.erase(at);
  block_owner_.erase(owner);
}

db::StorageResult<void> SearchIndex::reload_block(db::Connection& conn, std::int64_t rowid) {
  drop_block(rowid);
  OV_TRY(auto row, conn.query_optional("SELECT rowid, document_id, content FROM blocks WHERE rowid = ?1", {rowid},
                                       map_block_row));
  if (!row) return {};
  const auto owner = note_by_id_.find(row->document_id);
  if (owner == note_by_id_.end()) return {};  // a block of a trashed note
  auto& blocks = notes_.at(owner->second).blocks;
  blocks.insert(std::lower_bound(blocks.begin(), blocks.end(), rowid, by_rowid), std::move(row->block));
  block_owner_[rowid] = owner->second;
  return {};
}

db::StorageResult<std::vector<SearchHit>> SearchIndex::search(db::Connection& conn, const SearchQuery& query) const {
  OV_TRY(const FolderPaths folder_paths, query.folder ? load_folder_paths(conn) : FolderPaths{});
  std::vector<std::string> like_words;
  for (const std::string& word : query.words) like_words.push_back(text::ascii_lower(word));

  struct Match {
    const IndexedNote* note;
    std::vector<std::size_t> blocks;  // the blocks the body is made of
  };
  std::vector<Match> matches;
  std::vector<ScoredNote> scored;
  std::vector<std::size_t> blocks;
  std::string joined;
  for (const auto& [rowid, indexed] : notes_) {
    if (!matches_search_filters(indexed.note, query, folder_paths)) continue;
    blocks.clear();
    if (!like_words.empty()) {
      for (std::size_t b = 0; b < indexed.blocks.size(); ++b) {
        if (like_matches(indexed.blocks[b], like_words)) blocks.push_back(b);
      }
    }
    std::string_view body = indexed.content;
    if (blocks.size() == 1) {
      body = indexed.blocks[blocks.front()].lowered();
    } else if (!blocks.empty()) {
      joined.clear();
      for (std::size_t k = 0; k < blocks.size(); ++k) {
        if (k > 0) joined.push_back('\n');
        joined += indexed.blocks[blocks[k]].lowered();
      }
      body = joined;
    }
    const auto score = score_lowered_candidate(
        query, LoweredNote{indexed.title, indexed.tags, indexed.property_text, body, indexed.note.properties});
    if (!score) continue;
    scored.push_back(ScoredNote{*score, &indexed.note.updated_at, matches.size()});
    matches.push_back(Match{&indexed, blocks});
  }

  keep_best_hits(scored);
  // The bodies as stored: the matched blocks read again by rowid, in one
  // statement (the index is current, so they hold the texts it was built
  // from); `content` for the others.
  db::Params rowids;
  std::string placeholders;
  for (const ScoredNote& s : scored) {
    for (const std::size_t b : matches[s.note].blocks) {
      rowids.emplace_back(matches[s.note].note->blocks[b].rowid);
      placeholders += ov::format("{}?{}", placeholders.empty() ? "" : ", ", rowids.size());
    }
  }
  std::unordered_map<std::int64_t, std::string> stored;
  if (!rowids.empty()) {
    OV_TRY(auto rows, conn.query(ov::format("SELECT rowid, content FROM blocks WHERE rowid IN ({})", placeholders),
                                 rowids, [](const db::Row& row) -> db::StorageResult<std::pair<std::int64_t, std::string>> {
                                   OV_TRY(const std::int64_t rowid, row.int64(0));
                                   OV_TRY(std::string content, row.text(1));
                                   return std::pair{rowid, std::move(content)};
                                 }));
    for (auto& [rowid, content] : rows) stored.emplace(rowid, std::move(content));
  }

  std::vector<SearchHit> hits;
  hits.reserve(scored.size());
  for (const ScoredNote& s : scored) {
    const Match& match = matches[s.note];
    std::string body = match.blocks.empty() ? match.note->note.content : std::string();
    for (std::size_t k = 0; k < match.blocks.size(); ++k) {
      if (k > 0) body.push_back('\n');
      body += stored[match.note->blocks[match.blocks[k]].rowid];
    }
    hits.push_back(make_search_hit(match.note->note, s.score, body, query.words));
  }
  return hits;
}

}  // namespace search

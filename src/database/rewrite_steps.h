// Steps on an already locked connection shared by the wholesale note changes
// (version restore, split, merge, duplicate): reading and inserting a note,
// the next free block position, and writing copies of blocks under fresh ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/connection.h"
#include "database/note_records.h"

namespace db {

// The note with that id (DOCUMENT_COLUMNS), live or trashed, or none.
StorageResult<std::optional<Document>> query_document(Connection& conn, std::string_view id);
// The same for a note that must exist: none fails with "Query returned no rows".
StorageResult<Document> query_existing_document(Connection& conn, std::string_view id);
// The one insert of a note row: every field of the record but `deleted_at`
// (a new note is live), tags, properties and aliases as compact JSON.
StorageResult<void> insert_document_row(Connection& conn, const Document& document);
// The one write-back of a note row: every field of the record but
// `created_at` and `deleted_at`, which no write-back changes.
StorageResult<void> write_document_row(Connection& conn, const Document& document);

// One more than the note's greatest block position, 0 for a note without blocks.
StorageResult<std::int32_t> next_block_position(Connection& conn, std::string_view document_id);

// One block row to write. `props` is JSON text, written as it stands.
struct BlockRow {
  std::string id;
  std::string block_type;
  std::string content;
  std::int64_t position = 0;
  std::optional<std::string> parent_id;
  std::string props = "{}";
};

// The row of a block as it stands, props as compact JSON text.
BlockRow block_row_of(const Block& block);

// Inserts the row into the note; a position outside the 32-bit range is
// refused ("Integer {} out of range") rather than stored unreadable.
StorageResult<void> insert_block_row(Connection& conn, std::string_view document_id, const BlockRow& row);

// Copies of `blocks` under fresh version-4 ids: a parent id that names one of
// the given blocks points to that block's copy, any other parent id becomes
// none. The copies are ordered so that every parent comes before its
// children (the blocks table checks a parent when its child is inserted);
// otherwise the given order is kept.
std::vector<BlockRow> copies_with_fresh_ids(std::vector<BlockRow> blocks);

// Inserts every row, in order, into the note.
StorageResult<void> insert_block_rows(Connection& conn, std::string_view document_id,
                                      const std::vector<BlockRow>& rows);

}  // namespace db

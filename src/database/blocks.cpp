// The block store: insert, write back, read, delete and load a note's blocks.
#include "base/format.h"

#include "base/try.h"
#include "database/database.h"
#include "database/core/json_columns.h"
#include "json/writer.h"

namespace db {
namespace {

// Equal positions come back in insertion order (rowid breaks the tie).
std::string select_blocks(std::string_view where) {
  return ov::format("SELECT {} FROM blocks {}", BLOCK_COLUMNS, where);
}

// The note id must be bound as the first parameter by each query that uses this clause.
constexpr std::string_view kInNoteOrder = "WHERE document_id = ?1 ORDER BY position, rowid";

}  // namespace

// Takes a connection rather than the database, so it can run inside a `locked` call, as
// `load_blocks` does.
StorageResult<std::vector<Block>> query_document_blocks(Connection& conn, std::string_view document_id) {
  return conn.query(select_blocks(kInNoteOrder), {document_id}, map_block_row);
}

// Hands over the blocks one row at a time, in the same order as `query_document_blocks`, without
// building a list. A row that cannot be read as a block gives its error and never reaches `visit`.
StorageResult<void> visit_document_blocks(Connection& conn, std::string_view document_id,
                                          const std::function<StorageResult<void>(const BlockView&)>& visit) {
  return conn.each_row(select_blocks(kInNoteOrder), {document_id}, [&](const Row& row) -> StorageResult<void> {
    OV_TRY(const BlockView block, view_block_row(row));
    return visit(block);
  });
}

StorageResult<void> Database::insert_block(const Block& b) {
  // The props are turned into text before the lock is taken, so props that cannot be stored fail
  // without reaching the database.
  OV_TRY(const std::string props, storable_text(b.props, kBlockPropsEnclosing));
  return locked([&](Connection& conn) {
    // The order of these values has to match the parameters of `INSERT_BLOCK_SQL`.
    return conn.run(INSERT_BLOCK_SQL, {b.id, b.document_id, b.block_type, b.content, std::int64_t{b.position},
                                       param(b.parent_id), props});
  });
}

// The block's `document_id` is not among the columns set, so a changed one is ignored and the
// block stays in its note. An id that matches no row changes nothing.
StorageResult<void> Database::write_block(const Block& b) {
  OV_TRY(const std::string props, storable_text(b.props, kBlockPropsEnclosing));
  return locked([&](Connection& conn) {
    return conn.run(
        "UPDATE blocks SET block_type = ?2, content = ?3, position = ?4, parent_id = ?5, props = ?6 WHERE id = ?1",
        {b.id, b.block_type, b.content, std::int64_t{b.position}, param(b.parent_id), props});
  });
}

// An unknown id is a successful read with an empty optional, distinct from a failed one.
StorageResult<std::optional<Block>> Database::get_block(std::string_view id) {
  return locked(
      [&](Connection& conn) { return conn.query_optional(select_blocks("WHERE id = ?1"), {id}, map_block_row); });
}

StorageResult<void> Database::delete_block(std::string_view id) {
  return locked([&](Connection& conn) { return conn.run("DELETE FROM blocks WHERE id = ?1", {id}); });
}

StorageResult<std::vector<Block>> Database::load_blocks(std::string_view document_id) {
  return locked([&](Connection& conn) { return query_document_blocks(conn, document_id); });
}

// Answers the number of rows written, which counts a listed block even when its position stays the
// same.
StorageResult<std::size_t> Database::set_block_order(std::string_view document_id,
                                                     const std::vector<std::string>& ids) {
  // The list travels as one JSON text parameter; json_each numbers its elements from 0.
  const std::string list = json::string_list_text(ids);
  return locked([&](Connection& conn) {
    // Grouping leaves one row for each id, so a block is never matched with two places: for the
    // list b, a, b the smallest keys are b 0 and a 1. The test on `document_id` keeps blocks of
    // other notes out.
    return conn.execute(
        "UPDATE blocks SET position = ordered.place "
        "FROM (SELECT value AS id, MIN(key) AS place FROM json_each(?2) GROUP BY value) AS ordered "
        "WHERE blocks.document_id = ?1 AND blocks.id = ordered.id",
        {document_id, std::string_view(list)});
  });
}

}  // namespace db

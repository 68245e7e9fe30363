// The block store: insert, write back, read, delete and load a note's blocks.
#include "base/format.h"

#include "base/try.h"
#include "database/database.h"
#include "database/json_columns.h"

namespace db {
namespace {

// Equal positions come back in insertion order (rowid breaks the tie).
std::string select_blocks(std::string_view where) {
  return ov::format("SELECT {} FROM blocks {}", BLOCK_COLUMNS, where);
}

}  // namespace

StorageResult<std::vector<Block>> query_document_blocks(Connection& conn, std::string_view document_id) {
  return conn.query(select_blocks("WHERE document_id = ?1 ORDER BY position, rowid"), {document_id},
                    map_block_row);
}

StorageResult<void> Database::insert_block(const Block& b) {
  OV_TRY(const std::string props, storable_text(b.props, kBlockPropsEnclosing));
  return locked([&](Connection& conn) {
    return conn.run(
        INSERT_BLOCK_SQL,
        {b.id, b.document_id, b.block_type, b.content, std::int64_t{b.position}, param(b.parent_id), props});
  });
}

StorageResult<void> Database::write_block(const Block& b) {
  OV_TRY(const std::string props, storable_text(b.props, kBlockPropsEnclosing));
  return locked([&](Connection& conn) {
    return conn.run(
        "UPDATE blocks SET block_type = ?2, content = ?3, position = ?4, parent_id = ?5, props = ?6 WHERE id = ?1",
        {b.id, b.block_type, b.content, std::int64_t{b.position}, param(b.parent_id), props});
  });
}

StorageResult<std::optional<Block>> Database::get_block(std::string_view id) {
  return locked([&](Connection& conn) { return conn.query_optional(select_blocks("WHERE id = ?1"), {id}, map_block_row); });
}

StorageResult<void> Database::delete_block(std::string_view id) {
  return locked([&](Connection& conn) { return conn.run("DELETE FROM blocks WHERE id = ?1", {id}); });
}

StorageResult<std::vector<Block>> Database::load_blocks(std::string_view document_id) {
  return locked([&](Connection& conn) { return query_document_blocks(conn, document_id); });
}

}  // namespace db

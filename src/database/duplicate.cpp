// Duplicating a note: a live copy with copies of its blocks under new ids and
// copies of its outgoing link rows.
#include "base/try.h"
#include "database/database.h"
#include "database/rewrite_steps.h"
#include "text/clock.h"
#include "text/uuid.h"

namespace db {
namespace {

// The note's blocks in position order (insertion order among equal
// positions), their props as the stored text.
StorageResult<std::vector<BlockRow>> stored_block_rows(Connection& conn, std::string_view document_id) {
  return conn.query(
      "SELECT id, block_type, content, position, parent_id, props FROM blocks WHERE document_id = ?1 "
      "ORDER BY position, rowid",
      {document_id}, [](const Row& row) -> StorageResult<BlockRow> {
        BlockRow b;
        OV_TRY(b.id, row.text(0));
        OV_TRY(b.block_type, row.text(1));
        OV_TRY(b.content, row.text(2));
        OV_TRY(b.position, row.int32(3));
        OV_TRY(b.parent_id, row.optional_text(4));
        OV_TRY(b.props, row.text(5));
        return b;
      });
}

StorageResult<Document> duplicate_on(Connection& conn, std::string_view document_id) {
  OV_TRY(const Document source, query_existing_document(conn, document_id));
  Document copy = source;
  copy.id = text::new_uuid();
  copy.title = source.title + " copy";
  copy.created_at = copy.updated_at = text::now_rfc3339();
  copy.is_favorite = copy.is_daily = false;
  copy.deleted_at.reset();
  copy.aliases.clear();

  OV_CHECK(insert_document_row(conn, copy));

  OV_TRY(auto blocks, stored_block_rows(conn, document_id));
  OV_CHECK(insert_block_rows(conn, copy.id, copies_with_fresh_ids(std::move(blocks))));

  OV_TRY(const auto targets, conn.query("SELECT target_document_id FROM links WHERE source_document_id = ?1",
                                        {document_id}, [](const Row& row) { return row.text(0); }));
  for (const std::string& target : targets) {
    OV_CHECK(
        conn.run("INSERT INTO links (id, source_document_id, target_document_id, created_at) VALUES (?1, ?2, ?3, ?4)",
                 {text::new_uuid(), copy.id, target, copy.created_at}));
  }
  // The copy's wiki-link names with the notes they resolved to, as its link rows.
  OV_CHECK(
      conn.run("INSERT INTO wiki_link_keys (source_document_id, link_key, target_document_id) "
               "SELECT ?2, link_key, target_document_id FROM wiki_link_keys WHERE source_document_id = ?1",
               {document_id, copy.id}));
  return copy;
}

}  // namespace

// One transaction: a failure at any step leaves no part of the copy behind.
StorageResult<Document> Database::duplicate_document(std::string_view document_id) {
  return locked([&](Connection& conn) -> StorageResult<Document> {
    OV_TRY(auto transaction, Transaction::begin_immediate(conn));
    OV_TRY(Document copy, duplicate_on(conn, document_id));
    OV_CHECK(transaction.commit());
    return copy;
  });
}

}  // namespace db

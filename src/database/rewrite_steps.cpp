#include "database/rewrite_steps.h"

#include <limits>
#include <unordered_map>

#include "base/format.h"
#include "base/try.h"
#include "database/core/json_columns.h"
#include "json/writer.h"
#include "text/uuid.h"

namespace db {

namespace {

std::string document_by_id() { return ov::format("SELECT {} FROM documents WHERE id = ?1", DOCUMENT_COLUMNS); }

}  // namespace

StorageResult<std::optional<Document>> query_document(Connection& conn, std::string_view id) {
  return conn.query_optional(document_by_id(), {id}, map_document_row);
}

StorageResult<Document> query_existing_document(Connection& conn, std::string_view id) {
  return conn.query_one(document_by_id(), {id}, map_document_row);
}

StorageResult<void> insert_document_row(Connection& conn, const Document& d) {
  const std::string tags = json::string_list_text(d.tags);
  OV_TRY(const std::string properties, storable_text(d.properties));
  const std::string aliases = json::string_list_text(d.aliases);
  return conn.run(
      "INSERT INTO documents (id, title, content, folder_id, tags, created_at, updated_at, template_id, "
      "is_favorite, is_daily, properties, aliases) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
      {d.id, d.title, d.content, param(d.folder_id), tags, d.created_at, d.updated_at, param(d.template_id),
       param(d.is_favorite), param(d.is_daily), properties, aliases});
}

StorageResult<void> write_document_row(Connection& conn, const Document& d) {
  const std::string tags = json::string_list_text(d.tags);
  OV_TRY(const std::string properties, storable_text(d.properties));
  const std::string aliases = json::string_list_text(d.aliases);
  return conn.run(
      "UPDATE documents SET title = ?2, content = ?3, folder_id = ?4, tags = ?5, updated_at = ?6, "
      "template_id = ?7, is_favorite = ?8, is_daily = ?9, properties = ?10, aliases = ?11 WHERE id = ?1",
      {d.id, d.title, d.content, param(d.folder_id), tags, d.updated_at, param(d.template_id), param(d.is_favorite),
       param(d.is_daily), properties, aliases});
}

StorageResult<std::int32_t> next_block_position(Connection& conn, std::string_view document_id) {
  return conn.query_one("SELECT COALESCE(MAX(position), -1) + 1 FROM blocks WHERE document_id = ?1", {document_id},
                        [](const Row& row) { return row.int32(0); });
}

BlockRow block_row_of(const Block& b) {
  return {b.id, b.block_type, b.content, b.position, b.parent_id, json::to_text(b.props)};
}

StorageResult<void> insert_block_row(Connection& conn, std::string_view document_id, const BlockRow& row) {
  if (row.position < std::numeric_limits<std::int32_t>::min() ||
      row.position > std::numeric_limits<std::int32_t>::max()) {
    return storage_failure(ov::format("Integer {} out of range", row.position));
  }
  return conn.run(INSERT_BLOCK_SQL,
                  {row.id, document_id, row.block_type, row.content, row.position, param(row.parent_id), row.props});
}

std::vector<BlockRow> copies_with_fresh_ids(std::vector<BlockRow> blocks) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::size_t n = blocks.size();

  // Where each block's parent stands in the list (the first block of that id).
  std::unordered_map<std::string_view, std::size_t> index_of;
  for (std::size_t i = 0; i < n; ++i) index_of.try_emplace(blocks[i].id, i);
  std::vector<std::size_t> parent(n, kNone);
  for (std::size_t i = 0; i < n; ++i) {
    if (!blocks[i].parent_id) continue;
    auto found = index_of.find(*blocks[i].parent_id);
    if (found != index_of.end()) parent[i] = found->second;
  }

  // Each block after its ancestors: walk up the chain of parents not yet
  // placed, then place the chain from the top. Iterative, so deep nesting
  // cannot exhaust the stack; a loop of parents is placed as met and its
  // insert then fails on the parent check.
  enum class State : unsigned char { Waiting, OnChain, Placed };
  std::vector<State> state(n, State::Waiting);
  std::vector<std::size_t> order;
  order.reserve(n);
  std::vector<std::size_t> chain;
  for (std::size_t i = 0; i < n; ++i) {
    chain.clear();
    // A block that names itself needs nothing before it: its row satisfies
    // its own parent check.
    for (std::size_t j = i; j != kNone && state[j] == State::Waiting; j = parent[j] == j ? kNone : parent[j]) {
      state[j] = State::OnChain;
      chain.push_back(j);
    }
    for (auto k = chain.rbegin(); k != chain.rend(); ++k) {
      order.push_back(*k);
      state[*k] = State::Placed;
    }
  }

  std::vector<std::string> fresh(n);
  for (auto& id : fresh) id = text::new_uuid();
  std::vector<BlockRow> copies;
  copies.reserve(n);
  for (std::size_t i : order) {
    BlockRow copy = std::move(blocks[i]);
    copy.id = fresh[i];
    copy.parent_id = parent[i] == kNone ? std::nullopt : std::optional<std::string>(fresh[parent[i]]);
    copies.push_back(std::move(copy));
  }
  return copies;
}

StorageResult<void> insert_block_rows(Connection& conn, std::string_view document_id,
                                      const std::vector<BlockRow>& rows) {
  for (const BlockRow& row : rows) OV_CHECK(insert_block_row(conn, document_id, row));
  return {};
}

}  // namespace db

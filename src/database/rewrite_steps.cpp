#include "database/rewrite_steps.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <unordered_set>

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

namespace {

// A block's position is stored as a 32-bit integer, as it is read back.
StorageResult<void> check_position(const BlockRow& row) {
  if (row.position < std::numeric_limits<std::int32_t>::min() ||
      row.position > std::numeric_limits<std::int32_t>::max()) {
    return storage_failure(ov::format("Integer {} out of range", row.position));
  }
  return {};
}

// The row's parameters of INSERT_BLOCK_SQL, in its order.
std::array<Param, 7> block_row_params(std::string_view document_id, const BlockRow& row) {
  return {row.id, document_id, row.block_type, row.content, row.position, param(row.parent_id), row.props};
}

}  // namespace

StorageResult<void> insert_block_row(Connection& conn, std::string_view document_id, const BlockRow& row) {
  OV_CHECK(check_position(row));
  return conn.run(INSERT_BLOCK_SQL, block_row_params(document_id, row));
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

  // The fresh ids, each as random as any, handed out in ascending order
  // along the order of insertion: the inserts, and their parent checks, then
  // walk the id index from left to right rather than all over it, which
  // keeps the pages a long note's copy touches few.
  std::vector<std::string> ascending(n);
  for (auto& id : ascending) id = text::new_uuid();
  std::ranges::sort(ascending);
  std::vector<std::string> fresh(n);
  for (std::size_t k = 0; k < n; ++k) fresh[order[k]] = std::move(ascending[k]);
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

namespace {

// Rows inserted by one statement, each bound as seven parameters: one
// statement runs its table's and indexes' setup once for them all, where a
// statement a row runs it for each (most of what a long note's copy cost).
constexpr std::size_t kRowsPerInsert = 256;

const std::string& insert_many_blocks_sql() {
  static const std::string sql = [] {
    std::string text(INSERT_BLOCK_SQL.substr(0, INSERT_BLOCK_SQL.find("VALUES")));
    text += "VALUES ";
    for (std::size_t i = 0; i < kRowsPerInsert; ++i) {
      const std::size_t p = 7 * i;
      text += ov::format("{}(?{}, ?{}, ?{}, ?{}, ?{}, ?{}, ?{})", i == 0 ? "" : ", ", p + 1, p + 2, p + 3, p + 4, p + 5,
                         p + 6, p + 7);
    }
    return text;
  }();
  return sql;
}

}  // namespace

StorageResult<void> insert_block_rows(Connection& conn, std::string_view document_id,
                                      const std::vector<BlockRow>& rows) {
  // A statement checks its rows' parents once it has inserted them all,
  // where a row inserted alone is checked at once: a row whose parent is
  // among the rows yet to come (a loop of parents) fails as it would alone.
  std::unordered_set<std::string_view> listed;
  listed.reserve(rows.size());
  for (const BlockRow& row : rows) listed.insert(row.id);
  std::unordered_set<std::string_view> inserted;
  inserted.reserve(rows.size());
  for (const BlockRow& row : rows) {
    OV_CHECK(check_position(row));
    inserted.insert(row.id);
    if (row.parent_id && listed.contains(*row.parent_id) && !inserted.contains(*row.parent_id)) {
      return std::unexpected(StorageError{SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed"});
    }
  }

  std::size_t at = 0;
  Params params;
  for (; rows.size() - at >= kRowsPerInsert; at += kRowsPerInsert) {
    params.clear();
    for (std::size_t i = at; i < at + kRowsPerInsert; ++i) {
      const auto row = block_row_params(document_id, rows[i]);
      params.insert(params.end(), row.begin(), row.end());
    }
    OV_CHECK(conn.run(insert_many_blocks_sql(), params));
  }
  for (; at < rows.size(); ++at) OV_CHECK(insert_block_row(conn, document_id, rows[at]));
  return {};
}

}  // namespace db

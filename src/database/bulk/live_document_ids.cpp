/*
 * Finds the live notes among the given ids with a single SELECT whose IN list grows with the
 * number of ids.
 */
#include "database/bulk/live_document_ids.h"

#include "base/format.h"

namespace db {

StorageResult<std::vector<std::string>> select_live_document_ids(Connection& conn,
                                                                 const std::vector<std::string>& ids) {
  // One numbered placeholder per id: the statement text holds only "?N".
  std::string sql = "SELECT id FROM documents WHERE deleted_at IS NULL AND id IN (";
  Params params;
  params.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) sql.append(", ");
    sql.append(ov::format("?{}", i + 1));
    params.emplace_back(std::string_view(ids[i]));
  }
  // With no ids the text ends in "IN ()", which SQLite accepts and which matches no row.
  sql.push_back(')');
  return conn.query(sql, params, [](const Row& row) { return row.text(0); });
}

}  // namespace db

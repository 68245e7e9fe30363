/*
 * Hands each table command straight to the database and moves the answer out, so shaping is left
 * to the database; a failure keeps the database's message behind the command's prefix.
 */
#include "tables/table_commands.h"

#include "base/outcome.h"

namespace tables {

ov::Outcome<TableData> get_table_data(db::Database& database, std::string_view block_id) {
  auto table = database.get_table_data(block_id);
  if (!table) return ov::prefixed_failure("Failed to read table: ", table.error());
  return std::move(*table);
}

ov::Outcome<db::Block> set_table_data(db::Database& database, std::string_view block_id, const TableData& table) {
  auto block = database.set_table_data(block_id, table);
  if (!block) return ov::prefixed_failure("Failed to save table: ", block.error());
  return std::move(*block);
}

}  // namespace tables

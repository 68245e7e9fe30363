// Reading and saving the table of a table block.
#pragma once

#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "tables/table_data.h"

namespace tables {

// The block's table in shape, or a message ("That table no longer exists.",
// "That block is not a table.", "Failed to load the table: " + cause).
ov::Outcome<TableData> get_table_data(db::Database& database, std::string_view block_id);
// Shapes the table, stores it under "table" of the block's props (other
// members kept) and answers the block as written, or a message.
ov::Outcome<db::Block> set_table_data(db::Database& database, std::string_view block_id, const TableData& table);

}  // namespace tables

#include "tables/table_blocks.h"

#include "tables/table_props.h"
#include "tables/table_shape.h"

namespace tables {
namespace {

using db::Block;
using db::Database;

// The block with that id, when it exists and is a table block (the type
// compared byte for byte, so "Table" is not one).
ov::Outcome<Block> load_table_block(Database& database, std::string_view block_id) {
  auto block = database.get_block(block_id);
  if (!block) return ov::prefixed_failure("Failed to load the table: ", block.error());
  if (!*block) return std::unexpected(std::string("That table no longer exists."));
  if ((*block)->block_type != "table") return std::unexpected(std::string("That block is not a table."));
  return std::move(**block);
}

}  // namespace

ov::Outcome<TableData> get_table_data(Database& database, std::string_view block_id) {
  auto block = load_table_block(database, block_id);
  if (!block) return std::unexpected(std::move(block.error()));
  return table_data_from_props(block->props);
}

ov::Outcome<Block> set_table_data(Database& database, std::string_view block_id, const TableData& table) {
  auto block = load_table_block(database, block_id);
  if (!block) return std::unexpected(std::move(block.error()));
  auto shaped = normalize_table_data(table);
  if (!shaped) return std::unexpected(std::move(shaped.error()));
  block->props = store_table_in_props(block->props, *shaped);
  // The whole row goes back as it was read, with the new props; the note's
  // updated_at, links, versions and activity are left alone.
  if (auto written = database.write_block(*block); !written) {
    return ov::prefixed_failure("Failed to save the table: ", written.error());
  }
  return std::move(*block);
}

}  // namespace tables

/*
 * Turns the arguments of the two table commands into calls on the table operations, and their
 * outcomes into replies. The first argument that cannot be read ends a command, with no prefix,
 * before the database is used.
 */
#include "base/try.h"
#include "main/command_bodies.h"
#include "tables/table_blocks.h"
#include "tables/table_data_reader.h"

namespace app::commands {

ov::Outcome<std::string> set_table_data(const CommandContext& c) {
  OV_TRY(auto block_id, c.args.text("blockId"));
  OV_TRY(auto table, c.args.record("table", tables::read_table_data));
  return reply(ov::with_prefix("Failed to save table: ", tables::set_table_data(c.db(), block_id, table)));
}

ov::Outcome<std::string> get_table_data(const CommandContext& c) {
  OV_TRY(auto block_id, c.args.text("blockId"));
  return reply(ov::with_prefix("Failed to read table: ", tables::get_table_data(c.db(), block_id)));
}

}  // namespace app::commands

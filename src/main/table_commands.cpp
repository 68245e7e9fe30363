#include "main/table_commands.h"

#include "base/outcome.h"
#include "base/try.h"
#include "database/bulk/bulk_commands.h"
#include "database/library/library_commands.h"
#include "database/library/library_record_readers.h"
#include "tables/table_commands.h"
#include "tables/table_data_reader.h"

namespace app::commands {

ov::Outcome<std::string> set_table_data(const CommandContext& c) {
  OV_TRY(auto block_id, c.args.text("blockId"));
  OV_TRY(auto table, c.args.record("table", tables::read_table_data));
  return reply(tables::set_table_data(c.db(), block_id, table));
}

ov::Outcome<std::string> get_table_data(const CommandContext& c) {
  OV_TRY(auto block_id, c.args.text("blockId"));
  return reply(tables::get_table_data(c.db(), block_id));
}

ov::Outcome<std::string> list_library_books(const CommandContext& c) { return reply(db::list_library_books(c.db())); }

ov::Outcome<std::string> add_library_book(const CommandContext& c) {
  OV_TRY(auto book, c.args.record("book", db::read_library_book));
  return reply(db::add_library_book(c.db(), book));
}

ov::Outcome<std::string> delete_library_book(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::delete_library_book(c.db(), id));
}

ov::Outcome<std::string> bulk_move_documents(const CommandContext& c) {
  OV_TRY(auto ids, c.args.text_list("ids"));
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  return reply(db::move_documents_in_bulk(c.db(), ids, folder_id));
}

ov::Outcome<std::string> bulk_tag_documents(const CommandContext& c) {
  OV_TRY(auto ids, c.args.text_list("ids"));
  OV_TRY(auto tag, c.args.text("tag"));
  OV_TRY(auto add, c.args.boolean("add"));
  return reply(db::tag_documents_in_bulk(c.db(), ids, tag, add));
}

ov::Outcome<std::string> bulk_trash_documents(const CommandContext& c) {
  OV_TRY(auto ids, c.args.text_list("ids"));
  return reply(db::trash_documents_in_bulk(c.db(), ids));
}

}  // namespace app::commands

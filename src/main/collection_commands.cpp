#include "main/collection_commands.h"

#include "base/try.h"
#include "database/collections_commands.h"

namespace app::commands {

Reply create_collection(const CommandContext& c) {
  OV_TRY(auto name, c.args.text("name"));
  OV_TRY(auto description, c.args.optional_text("description"));
  return reply(db::create_collection_record(c.db(), std::move(name), std::move(description)));
}

Reply list_collections(const CommandContext& c) { return reply(db::list_collections_command(c.db())); }

Reply delete_collection(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::delete_collection_command(c.db(), id));
}

Reply create_collection_item(const CommandContext& c) {
  OV_TRY(auto collection_id, c.args.text("collectionId"));
  OV_TRY(auto values, c.args.value("values"));
  return reply(db::create_collection_item_record(c.db(), std::move(collection_id), std::move(values)));
}

Reply update_collection_item(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto values, c.args.value("values"));
  return reply(db::apply_collection_item_update(c.db(), id, std::move(values)));
}

Reply delete_collection_item(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::delete_collection_item_command(c.db(), id));
}

Reply get_collection_items(const CommandContext& c) {
  OV_TRY(auto collection_id, c.args.text("collectionId"));
  return reply(db::get_collection_items_command(c.db(), collection_id));
}

}  // namespace app::commands

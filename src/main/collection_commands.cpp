/*
 * Turns the arguments of the collection commands into one database call each and the outcome into
 * the reply text. An argument that cannot be read ends the body before the database is reached.
 * Lists and deletes call the database object directly and get their failure phrase here; creating
 * and updating go through the db:: helpers, whose messages are passed on with nothing added.
 */
#include "base/try.h"
#include "database/collection_edits.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> create_collection(const CommandContext& c) {
  OV_TRY(auto name, c.args.text("name"));
  OV_TRY(auto description, c.args.optional_text("description"));
  return reply(db::create_collection_record(c.db(), std::move(name), std::move(description)));
}

ov::Outcome<std::string> list_collections(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to list collections: ", c.db().list_collections()));
}

ov::Outcome<std::string> delete_collection(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to delete collection: ", c.db().delete_collection(id)));
}

ov::Outcome<std::string> create_collection_item(const CommandContext& c) {
  OV_TRY(auto collection_id, c.args.text("collectionId"));
  // The key must be present, but its value may be any JSON, null included; this body does not look
  // into it.
  OV_TRY(auto values, c.args.value("values"));
  return reply(db::create_collection_item_record(c.db(), std::move(collection_id), std::move(values)));
}

ov::Outcome<std::string> update_collection_item(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto values, c.args.value("values"));
  // An unknown id comes back from the helper as plain "Item not found", so a prefix added here
  // would change that answer.
  return reply(db::apply_collection_item_update(c.db(), id, std::move(values)));
}

ov::Outcome<std::string> delete_collection_item(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to delete collection item: ", c.db().delete_collection_item(id)));
}

ov::Outcome<std::string> get_collection_items(const CommandContext& c) {
  OV_TRY(auto collection_id, c.args.text("collectionId"));
  return reply(ov::with_prefix("Failed to get collection items: ", c.db().list_collection_items(collection_id)));
}

}  // namespace app::commands

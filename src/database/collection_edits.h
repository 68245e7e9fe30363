// Bodies of the collection commands; each answers the record or the final
// message text.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "json/value.h"

namespace db {

// The columns every new collection gets: Title, Status (with its three
// choices), Date and Notes, each property's id equal to its name.
std::vector<CollectionProperty> default_collection_properties();

// create_collection: a new collection with a fresh id and the default
// properties; name and description as given.
ov::Outcome<Collection> create_collection_record(Database& db, std::string name,
                                                 std::optional<std::string> description);
// list_collections: newest first.
ov::Outcome<std::vector<Collection>> list_collections_command(Database& db);
// delete_collection: the collection and its items.
ov::Outcome<void> delete_collection_command(Database& db, std::string_view id);
// get_collection_items: newest first; an unknown collection has none.
ov::Outcome<std::vector<CollectionItem>> get_collection_items_command(Database& db, std::string_view collection_id);
// create_collection_item: a new item holding `values` (any JSON value).
ov::Outcome<CollectionItem> create_collection_item_record(Database& db, std::string collection_id, json::Value values);
// update_collection_item: replaces the item's values whole.
ov::Outcome<void> apply_collection_item_update(Database& db, std::string_view id, json::Value values);
// delete_collection_item
ov::Outcome<void> delete_collection_item_command(Database& db, std::string_view id);

}  // namespace db

// The collection operations with steps of their own: a new collection or item
// is built here (fresh id, times, default properties) before it is stored, and
// an item's update reads the item first. Each answers the record or the final
// message text.
#pragma once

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
ov::Outcome<Collection> create_collection_record(Database& database, std::string name,
                                                 std::optional<std::string> description);
// create_collection_item: a new item holding `values` (any JSON value).
ov::Outcome<CollectionItem> create_collection_item_record(Database& database, std::string collection_id,
                                                          json::Value values);
// update_collection_item: replaces the item's values whole.
ov::Outcome<void> apply_collection_item_update(Database& database, std::string_view id, json::Value values);

}  // namespace db

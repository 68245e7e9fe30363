/*
 * Builds complete collection and item records and hands them to Database for storing. A storage
 * error comes back as message text, with a prefix that names the step that failed. A new record is
 * returned only after its insert succeeded, so the caller gets the id and times exactly as they
 * were stored. An item update reads the item, changes it in memory and writes it back.
 */
#include "database/collection_edits.h"

#include "base/outcome.h"
#include "text/clock.h"
#include "text/uuid.h"

namespace db {

std::vector<CollectionProperty> default_collection_properties() {
  return {
      {"Title", "Title", "text", std::nullopt},
      {"Status", "Status", "select", std::vector<std::string>{"Not started", "In progress", "Done"}},
      {"Date", "Date", "date", std::nullopt},
      {"Notes", "Notes", "text", std::nullopt},
  };
}

ov::Outcome<Collection> create_collection_record(Database& database, std::string name,
                                                 std::optional<std::string> description) {
  Collection collection;
  collection.id = text::new_uuid();
  collection.properties = default_collection_properties();
  collection.created_at = text::now_rfc3339();
  // Copied instead of reading the clock again, so a new collection starts with both times equal.
  collection.updated_at = collection.created_at;
  collection.name = std::move(name);
  collection.description = std::move(description);
  if (auto stored = database.insert_collection(collection); !stored) {
    return ov::prefixed_failure("Failed to create collection: ", stored.error());
  }
  return collection;
}

ov::Outcome<CollectionItem> create_collection_item_record(Database& database, std::string collection_id,
                                                          json::Value values) {
  CollectionItem item;
  item.created_at = text::now_rfc3339();
  item.updated_at = item.created_at;
  item.id = text::new_uuid();
  item.collection_id = std::move(collection_id);
  item.values = std::move(values);
  if (auto stored = database.insert_collection_item(item); !stored) {
    return ov::prefixed_failure("Failed to create collection item: ", stored.error());
  }
  return item;
}

ov::Outcome<void> apply_collection_item_update(Database& database, std::string_view id, json::Value values) {
  const std::string now = text::now_rfc3339();
  auto found = database.get_collection_item(id);
  if (!found) return ov::prefixed_failure("Failed to get item: ", found.error());
  // The outer result tells of a failed read, the inner optional of a missing row. Each has its own
  // message, and neither case writes anything.
  if (!*found) return std::unexpected(std::string("Item not found"));
  CollectionItem item = std::move(**found);
  // Only the values and updated_at change; created_at and the owning collection stay as they were
  // read.
  item.values = std::move(values);
  item.updated_at = now;
  return ov::with_prefix("Failed to update collection item: ", database.update_collection_item(item));
}

}  // namespace db

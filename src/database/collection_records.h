// The collection records (`Collection`, `CollectionProperty`,
// `CollectionItem`): row mapping, the reading of a stored property list, and
// the JSON forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/row.h"
#include "json/value.h"

namespace db {

struct CollectionProperty {
  std::string id;
  std::string name;
  std::string type;
  std::optional<std::vector<std::string>> options;

  bool operator==(const CollectionProperty&) const = default;
};

struct Collection {
  std::string id;
  std::string name;
  std::optional<std::string> description;
  std::vector<CollectionProperty> properties;
  std::string created_at;
  std::string updated_at;

  bool operator==(const Collection&) const = default;
};

struct CollectionItem {
  std::string id;
  std::string collection_id;
  json::Value values;  // column `item_values`, JSON key "values"
  std::string created_at;
  std::string updated_at;

  bool operator==(const CollectionItem&) const = default;
};

inline constexpr std::string_view COLLECTION_COLUMNS = "id, name, description, properties, created_at, updated_at";
inline constexpr std::string_view COLLECTION_ITEM_COLUMNS = "id, collection_id, item_values, created_at, updated_at";

// A stored property list: a JSON array whose elements are each a property,
// either an object (`options` may be absent or null; other keys are ignored; a
// repeated key is refused) or an array of exactly the four field values. One
// unreadable element makes the whole list unreadable (none).
std::optional<std::vector<CollectionProperty>> read_collection_properties(std::string_view text);

// Unreadable `properties` reads as the empty list; the row does not fail.
StorageResult<Collection> map_collection_row(const Row& row);
// Unreadable `item_values` reads as null; the row does not fail.
StorageResult<CollectionItem> map_collection_item_row(const Row& row);

void write_json(std::string& out, const CollectionProperty& property);
void write_json(std::string& out, const Collection& collection);
void write_json(std::string& out, const CollectionItem& item);
// The compact JSON text of a property list, as the `properties` column holds it.
std::string properties_text(const std::vector<CollectionProperty>& properties);

}  // namespace db

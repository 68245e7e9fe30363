/*
 * Turns database rows into collection records and records into JSON text. The row mappers read
 * columns by position, so their indexes must change together with COLLECTION_COLUMNS and
 * COLLECTION_ITEM_COLUMNS. A column that cannot be read fails the row, while a column whose JSON
 * cannot be parsed gets a fallback value. Properties are read through a field table but written by
 * a write_json overload, so a new property field has to be added to both.
 */
#include "database/collection_records.h"

#include <type_traits>

#include "base/try.h"
#include "database/core/json_columns.h"
#include "json/list_writer.h"
#include "json/record_reader.h"
#include "json/writer.h"

namespace db {

// The field table of `CollectionProperty`, found by the record reader.
const json::Record<CollectionProperty>& json_record(std::type_identity<CollectionProperty>) {
  // Built on the first call and shared by later ones; C++ makes the initialization of a local
  // static thread-safe. The fields stand in the order of the array form, such as
  // ["a","A","text",null].
  static const json::Record<CollectionProperty> record{"CollectionProperty",
                                                       {
                                                           json::required("id", &CollectionProperty::id),
                                                           json::required("name", &CollectionProperty::name),
                                                           json::required("type", &CollectionProperty::type),
                                                           json::optional("options", &CollectionProperty::options),
                                                       }};
  return record;
}

std::optional<std::vector<CollectionProperty>> read_collection_properties(std::string_view text) {
  auto properties = json::from_text<std::vector<CollectionProperty>>(text);
  if (!properties) return std::nullopt;
  return std::move(*properties);
}

StorageResult<Collection> map_collection_row(const Row& row) {
  Collection c;
  OV_TRY(c.id, row.text(0));
  OV_TRY(c.name, row.text(1));
  OV_TRY(c.description, row.optional_text(2));
  OV_TRY(const std::string properties, row.text(3));
  // A stored empty array and an unreadable list give the same result here, so callers cannot tell
  // them apart.
  c.properties = read_collection_properties(properties).value_or(std::vector<CollectionProperty>{});
  OV_TRY(c.created_at, row.text(4));
  OV_TRY(c.updated_at, row.text(5));
  return c;
}

StorageResult<CollectionItem> map_collection_item_row(const Row& row) {
  CollectionItem item;
  OV_TRY(item.id, row.text(0));
  OV_TRY(item.collection_id, row.text(1));
  OV_TRY(const std::string values, row.text(2));
  // The fallback nullptr is JSON null, so broken text looks the same as a stored null.
  item.values = json_value_or(values, nullptr);
  OV_TRY(item.created_at, row.text(3));
  OV_TRY(item.updated_at, row.text(4));
  return item;
}

void write_json(std::string& out, const CollectionProperty& p) {
  json::ObjectWriter writer(out);
  writer.field("id", p.id).field("name", p.name).field("type", p.type);
  // The key is written in either case: null for no options, [] for an empty list. This keeps the
  // two states distinct when the text is read again.
  if (p.options) {
    writer.field("options", *p.options);
  } else {
    writer.field("options", json::Value());
  }
  writer.end();
}

void write_json(std::string& out, const Collection& c) {
  json::ObjectWriter writer(out);
  writer.field("id", c.id).field("name", c.name).field("description", c.description);
  // The order of the calls is the order of the keys, so the list has to be written here, between
  // description and created_at.
  json::write_json_list(writer.key("properties"), c.properties);
  writer.field("created_at", c.created_at).field("updated_at", c.updated_at).end();
}

void write_json(std::string& out, const CollectionItem& item) {
  json::ObjectWriter(out)
      .field("id", item.id)
      .field("collection_id", item.collection_id)
      .field("values", item.values)
      .field("created_at", item.created_at)
      .field("updated_at", item.updated_at)
      .end();
}

std::string properties_text(const std::vector<CollectionProperty>& properties) { return json::list_text(properties); }

}  // namespace db

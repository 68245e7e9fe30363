#include "database/collection_records.h"

#include "base/try.h"
#include "database/json_columns.h"
#include "json/list_writer.h"
#include "json/reader.h"
#include "json/writer.h"

namespace db {
namespace {

std::optional<std::vector<std::string>> read_options(const json::Value& value, bool& ok) {
  ok = true;
  if (value.is_null()) return std::nullopt;
  if (!value.is_array()) {
    ok = false;
    return std::nullopt;
  }
  std::vector<std::string> options;
  for (const auto& element : value.as_array()) {
    if (!element.is_string()) {
      ok = false;
      return std::nullopt;
    }
    options.push_back(element.as_string());
  }
  return options;
}

std::optional<CollectionProperty> read_property(const json::Value& value) {
  const json::Value* fields[4] = {};
  static const json::Value null_value;
  if (value.is_object()) {
    static constexpr const char* keys[4] = {"id", "name", "type", "options"};
    for (int i = 0; i < 4; ++i) fields[i] = value.find(keys[i]);
    if (!fields[3]) fields[3] = &null_value;
  } else if (value.is_array() && value.as_array().size() == 4) {
    for (int i = 0; i < 4; ++i) fields[i] = &value.as_array()[static_cast<std::size_t>(i)];
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < 3; ++i) {
    if (!fields[i] || !fields[i]->is_string()) return std::nullopt;
  }
  bool ok = false;
  CollectionProperty property{fields[0]->as_string(), fields[1]->as_string(), fields[2]->as_string(),
                              read_options(*fields[3], ok)};
  if (!ok) return std::nullopt;
  return property;
}

}  // namespace

std::optional<std::vector<CollectionProperty>> read_collection_properties(std::string_view text) {
  auto value = json::parse(text);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<CollectionProperty> properties;
  for (const auto& element : value->as_array()) {
    auto property = read_property(element);
    if (!property) return std::nullopt;
    properties.push_back(std::move(*property));
  }
  return properties;
}

StorageResult<Collection> map_collection_row(const Row& row) {
  Collection c;
  OV_TRY(c.id, row.text(0));
  OV_TRY(c.name, row.text(1));
  OV_TRY(c.description, row.optional_text(2));
  OV_TRY(const std::string properties, row.text(3));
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
  item.values = json_value_or(values, nullptr);
  OV_TRY(item.created_at, row.text(3));
  OV_TRY(item.updated_at, row.text(4));
  return item;
}

void write_json(std::string& out, const CollectionProperty& p) {
  json::ObjectWriter writer(out);
  writer.field("id", p.id).field("name", p.name).field("type", p.type);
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

std::string properties_text(const std::vector<CollectionProperty>& properties) {
  return json::list_text(properties);
}

}  // namespace db

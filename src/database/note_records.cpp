#include "database/note_records.h"

#include "base/try.h"
#include "database/json_columns.h"
#include "json/writer.h"

namespace db {

StorageResult<Document> map_document_row(const Row& row) {
  Document d;
  OV_TRY(d.id, row.text(0));
  OV_TRY(d.title, row.text(1));
  OV_TRY(d.content, row.text(2));
  OV_TRY(d.folder_id, row.optional_text(3));
  OV_TRY(const std::string tags, row.text(4));
  d.tags = string_list_or_empty(tags);
  OV_TRY(d.created_at, row.text(5));
  OV_TRY(d.updated_at, row.text(6));
  OV_TRY(d.template_id, row.optional_text(7));
  OV_TRY(d.is_favorite, row.flag(8));
  OV_TRY(d.is_daily, row.flag(9));
  OV_TRY(d.deleted_at, row.optional_text(10));
  OV_TRY(const auto properties, row.optional_text(11));
  d.properties = properties ? json_value_or(*properties, json::Object{}) : json::Value(json::Object{});
  OV_TRY(const auto aliases, row.optional_text(12));
  d.aliases = aliases ? string_list_or_empty(*aliases) : std::vector<std::string>{};
  return d;
}

StorageResult<Block> map_block_row(const Row& row) {
  Block b;
  OV_TRY(b.id, row.text(0));
  OV_TRY(b.document_id, row.text(1));
  OV_TRY(b.block_type, row.text(2));
  OV_TRY(b.content, row.text(3));
  OV_TRY(b.position, row.int32(4));
  OV_TRY(b.parent_id, row.optional_text(5));
  OV_TRY(const std::string props, row.text(6));
  b.props = json_value_or(props, nullptr);
  return b;
}

void write_json(std::string& out, const Document& d) {
  json::ObjectWriter(out)
      .field("id", d.id)
      .field("title", d.title)
      .field("content", d.content)
      .field("folder_id", d.folder_id)
      .field("tags", d.tags)
      .field("created_at", d.created_at)
      .field("updated_at", d.updated_at)
      .field("template_id", d.template_id)
      .field("is_favorite", d.is_favorite)
      .field("is_daily", d.is_daily)
      .field("deleted_at", d.deleted_at)
      .field("properties", d.properties)
      .field("aliases", d.aliases)
      .end();
}

void write_json(std::string& out, const Block& b) {
  json::ObjectWriter(out)
      .field("id", b.id)
      .field("document_id", b.document_id)
      .field("block_type", b.block_type)
      .field("content", b.content)
      .field("position", static_cast<std::int64_t>(b.position))
      .field("parent_id", b.parent_id)
      .field("props", b.props)
      .end();
}

}  // namespace db

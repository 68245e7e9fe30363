/*
 * Turns note and block rows into records and writes records as JSON. The view functions read the
 * columns and make the type checks; the map functions call them and copy the texts, so that the
 * result no longer depends on the row. Both forms of a note are written by one template, which
 * keeps their JSON the same.
 */
#include "database/note_records.h"

#include "base/try.h"
#include "database/core/json_columns.h"
#include "json/writer.h"

namespace db {

namespace {

// Copies the text out of the row; an absent value stays absent and does not become an empty text.
std::optional<std::string> owned(std::optional<std::string_view> text) {
  return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

// The result points into `text`, which must outlive it.
std::optional<std::string_view> viewed(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}
// Lets the template call viewed() on the fields of either note type.
std::optional<std::string_view> viewed(std::optional<std::string_view> text) { return text; }

// The one JSON form of a note, from the record or from its row in place.
template <class D>
void write_document_json(std::string& out, const D& d) {
  json::ObjectWriter w(out);
  const auto text = [&](std::string_view key, std::string_view value) { w.field(key, value); };
  const auto optional_text = [&](std::string_view key, std::optional<std::string_view> value) {
    if (value) {
      w.field(key, *value);
    } else {
      // The key is written even without a value, so a note's JSON has the same 13 keys in each
      // case.
      w.key(key).append("null");
    }
  };
  text("id", d.id);
  text("title", d.title);
  text("content", d.content);
  optional_text("folder_id", viewed(d.folder_id));
  w.field("tags", d.tags);
  text("created_at", d.created_at);
  text("updated_at", d.updated_at);
  optional_text("template_id", viewed(d.template_id));
  w.field("is_favorite", d.is_favorite);
  w.field("is_daily", d.is_daily);
  optional_text("deleted_at", viewed(d.deleted_at));
  w.field("properties", d.properties);
  w.field("aliases", d.aliases);
  w.end();
}

}  // namespace

// The indexes 0 to 12 follow DOCUMENT_COLUMNS, so a change of order there must be made here too.
// OV_TRY returns at the first column that fails, which is the one the error names.
StorageResult<DocumentView> view_document_row(const Row& row) {
  DocumentView d;
  OV_TRY(d.id, row.text_view(0));
  OV_TRY(d.title, row.text_view(1));
  OV_TRY(d.content, row.text_view(2));
  OV_TRY(d.folder_id, row.optional_text_view(3));
  // NULL tags fail the row, while text that is not a list of strings gives an empty list.
  OV_TRY(const std::string_view tags, row.text_view(4));
  d.tags = string_list_or_empty(tags);
  OV_TRY(d.created_at, row.text_view(5));
  OV_TRY(d.updated_at, row.text_view(6));
  OV_TRY(d.template_id, row.optional_text_view(7));
  OV_TRY(d.is_favorite, row.flag(8));
  OV_TRY(d.is_daily, row.flag(9));
  OV_TRY(d.deleted_at, row.optional_text_view(10));
  OV_TRY(const auto properties, row.optional_text_view(11));
  // NULL and text that does not parse both give {}. Other valid JSON is kept even if it is no
  // object: [1,2] stays [1,2].
  d.properties = properties ? json_value_or(*properties, json::Object{}) : json::Value(json::Object{});
  OV_TRY(const auto aliases, row.optional_text_view(12));
  d.aliases = aliases ? string_list_or_empty(*aliases) : std::vector<std::string>{};
  return d;
}

StorageResult<Document> map_document_row(const Row& row) {
  // The texts in `v` still point into the row and must be copied; its lists and properties are its
  // own and can be moved.
  OV_TRY(DocumentView v, view_document_row(row));
  Document d;
  d.id = std::string(v.id);
  d.title = std::string(v.title);
  d.content = std::string(v.content);
  d.folder_id = owned(v.folder_id);
  d.tags = std::move(v.tags);
  d.created_at = std::string(v.created_at);
  d.updated_at = std::string(v.updated_at);
  d.template_id = owned(v.template_id);
  d.is_favorite = v.is_favorite;
  d.is_daily = v.is_daily;
  d.deleted_at = owned(v.deleted_at);
  d.properties = std::move(v.properties);
  d.aliases = std::move(v.aliases);
  return d;
}

StorageResult<BlockView> view_block_row(const Row& row) {
  BlockView b;
  OV_TRY(b.id, row.text_view(block_column::id));
  OV_TRY(b.document_id, row.text_view(block_column::document_id));
  OV_TRY(b.block_type, row.text_view(block_column::block_type));
  OV_TRY(b.content, row.text_view(block_column::content));
  OV_TRY(b.position, row.int32(block_column::position));
  OV_TRY(b.parent_id, row.optional_text_view(block_column::parent_id));
  // Read as required text, so NULL is an error here, unlike a note's properties.
  OV_TRY(b.props, row.text_view(block_column::props));
  return b;
}

StorageResult<Block> map_block_row(const Row& row) {
  OV_TRY(const BlockView v, view_block_row(row));
  Block b;
  b.id = std::string(v.id);
  b.document_id = std::string(v.document_id);
  b.block_type = std::string(v.block_type);
  b.content = std::string(v.content);
  b.position = v.position;
  b.parent_id = owned(v.parent_id);
  // Unreadable props become null, not the {} that a note's properties fall back to.
  b.props = json_value_or(v.props, nullptr);
  return b;
}

void write_json(std::string& out, const Document& d) { write_document_json(out, d); }
void write_json(std::string& out, const DocumentView& d) { write_document_json(out, d); }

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

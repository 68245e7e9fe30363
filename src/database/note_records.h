// The note (`Document`) and block (`Block`) records: row mapping and JSON form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/row.h"
#include "json/value.h"

namespace db {

struct Document {
  std::string id;
  std::string title;
  std::string content;
  std::optional<std::string> folder_id;
  std::vector<std::string> tags;
  std::string created_at;
  std::string updated_at;
  std::optional<std::string> template_id;
  bool is_favorite = false;
  bool is_daily = false;
  std::optional<std::string> deleted_at;
  json::Value properties = json::Object{};
  std::vector<std::string> aliases;

  bool operator==(const Document&) const = default;
};

struct Block {
  std::string id;
  std::string document_id;
  std::string block_type;
  std::string content;
  std::int32_t position = 0;
  std::optional<std::string> parent_id;
  json::Value props = json::Object{};

  bool operator==(const Block&) const = default;
};

// The columns of every query that returns whole notes, in mapping order.
inline constexpr std::string_view DOCUMENT_COLUMNS =
    "id, title, content, folder_id, tags, created_at, updated_at, template_id, is_favorite, is_daily, "
    "deleted_at, properties, aliases";
// The columns of every block query, in mapping order.
inline constexpr std::string_view BLOCK_COLUMNS = "id, document_id, block_type, content, position, parent_id, props";
// The index of each of them in a row, read in this order: a row's first
// column that cannot be read is the one its error names.
namespace block_column {
inline constexpr int id = 0;
inline constexpr int document_id = 1;
inline constexpr int block_type = 2;
inline constexpr int content = 3;
inline constexpr int position = 4;
inline constexpr int parent_id = 5;
inline constexpr int props = 6;
}  // namespace block_column

// The one insert of a block row: ?1 id, ?2 document_id, ?3 block_type,
// ?4 content, ?5 position, ?6 parent_id, ?7 props (JSON text).
inline constexpr std::string_view INSERT_BLOCK_SQL =
    "INSERT INTO blocks (id, document_id, block_type, content, position, parent_id, props) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// A stored note read in place: its texts are views into the row (valid until
// the statement steps on), its JSON columns read as `Document` reads them. The
// note list writes these straight into its answer.
struct DocumentView {
  std::string_view id;
  std::string_view title;
  std::string_view content;
  std::optional<std::string_view> folder_id;
  std::vector<std::string> tags;
  std::string_view created_at;
  std::string_view updated_at;
  std::optional<std::string_view> template_id;
  bool is_favorite = false;
  bool is_daily = false;
  std::optional<std::string_view> deleted_at;
  json::Value properties = json::Object{};
  std::vector<std::string> aliases;
};

// A stored block read in place, with the checks `map_block_row` makes: its
// texts are views into the row (valid until the statement steps on), its
// props still the stored text. A reader that only looks at a block's text
// (the link rebuild) then holds no copy of a long one.
struct BlockView {
  std::string_view id;
  std::string_view document_id;
  std::string_view block_type;
  std::string_view content;
  std::int32_t position = 0;
  std::optional<std::string_view> parent_id;
  std::string_view props;
};

// Columns as DOCUMENT_COLUMNS.
StorageResult<DocumentView> view_document_row(const Row& row);
StorageResult<Document> map_document_row(const Row& row);
// Columns as BLOCK_COLUMNS.
StorageResult<BlockView> view_block_row(const Row& row);
StorageResult<Block> map_block_row(const Row& row);

void write_json(std::string& out, const Document& document);
void write_json(std::string& out, const DocumentView& document);
void write_json(std::string& out, const Block& block);

}  // namespace db

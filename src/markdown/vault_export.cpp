#include "markdown/vault_export.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/try.h"
#include "database/folder_paths.h"
#include "database/json_columns.h"
#include "json/writer.h"
#include "markdown/note_markdown.h"
#include "text/lower_case.h"

namespace markdown {
namespace {

// Every live note by lower(title) (equal keys in the order they were stored),
// each followed by its blocks in the order they were stored, in one
// statement: the notes come through the title index and each note's blocks
// through the block index, so only one note's blocks are held at a time and
// nothing is sorted by the engine. A note without blocks gives one row with
// the block columns NULL.
constexpr std::string_view kNotesWithBlocks =
    "SELECT d.id, d.title, d.content, d.folder_id, d.tags, d.created_at, d.updated_at, d.template_id, "
    "d.is_favorite, d.is_daily, d.deleted_at, d.properties, d.aliases, b.block_type, b.content, b.props, b.position "
    "FROM documents d LEFT JOIN blocks b ON b.document_id = d.id WHERE d.deleted_at IS NULL "
    "ORDER BY lower(d.title), d.rowid, b.rowid";
constexpr int kBlockType = 13;
constexpr int kBlockContent = 14;
constexpr int kBlockProps = 15;
constexpr int kBlockPosition = 16;

// A block as the renderer reads it: the type, the content, and the props of
// the two types whose rendering reads them.
db::StorageResult<db::Block> rendered_block(const db::Row& row, std::string block_type) {
  db::Block block;
  block.block_type = std::move(block_type);
  OV_TRY(block.content, row.text(kBlockContent));
  OV_TRY(block.position, row.int32(kBlockPosition));
  if (block.block_type == "task" || block.block_type == "table") {
    OV_TRY(const std::string_view props, row.text_view(kBlockProps));
    block.props = db::json_value_or(props, nullptr);
  }
  return block;
}

std::string file_path(const std::string& folder_path, const std::string& file_name) {
  return folder_path.empty() ? file_name : folder_path + "/" + file_name;
}

}  // namespace

db::StorageResult<std::vector<MarkdownExport>> export_notes_markdown(db::Database& database) {
  return database.locked([](db::Connection& conn) -> db::StorageResult<std::vector<MarkdownExport>> {
    // One read transaction: the file is locked once for the whole run rather
    // than once per statement.
    OV_TRY(auto reading, db::Transaction::begin(conn));
    std::unordered_set<std::string> used;  // the paths given, lower-cased
    // Folder paths met so far; nothing changes them while the lock is held.
    std::unordered_map<std::string, std::string> folder_paths;
    const auto path_of_folder = [&](const std::optional<std::string>& id) -> db::StorageResult<std::string> {
      if (!id) return std::string();
      if (const auto known = folder_paths.find(*id); known != folder_paths.end()) return known->second;
      OV_TRY(std::string path, db::folder_path(conn, id));
      return folder_paths.emplace(*id, std::move(path)).first->second;
    };

    std::vector<MarkdownExport> entries;
    std::optional<db::Document> note;
    std::vector<db::Block> blocks;
    const auto finish_note = [&]() -> db::StorageResult<void> {
      if (!note) return {};
      // Position order; blocks of equal positions stay in the order stored.
      std::ranges::stable_sort(blocks, {}, &db::Block::position);
      OV_TRY(const std::string folder, path_of_folder(note->folder_id));
      const std::string base = db::sanitize_file_name(note->title);
      std::string path = file_path(folder, base + ".md");
      std::string key = text::lower_case(path);
      for (int counter = 2; used.contains(key); ++counter) {
        path = file_path(folder, base + " (" + std::to_string(counter) + ").md");
        key = text::lower_case(path);
      }
      used.insert(std::move(key));
      entries.push_back({note->id, std::move(path), render_note_markdown(*note, blocks, Head::FrontMatter)});
      blocks.clear();
      return {};
    };

    OV_CHECK(conn.each_row(kNotesWithBlocks, {}, [&](const db::Row& row) -> db::StorageResult<void> {
      OV_TRY(const std::string_view id, row.text_view(0));
      if (!note || note->id != id) {
        OV_CHECK(finish_note());
        OV_TRY(note, db::map_document_row(row));
      }
      OV_TRY(auto block_type, row.optional_text(kBlockType));
      if (!block_type) return {};
      OV_TRY(db::Block block, rendered_block(row, std::move(*block_type)));
      blocks.push_back(std::move(block));
      return {};
    }));
    OV_CHECK(finish_note());
    OV_CHECK(reading.commit());
    return entries;
  });
}

void write_json(std::string& out, const MarkdownExport& entry) {
  json::ObjectWriter(out).field("id", entry.id).field("path", entry.path).field("markdown", entry.markdown).end();
}

}  // namespace markdown

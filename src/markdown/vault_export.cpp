#include "markdown/vault_export.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/try.h"
#include "database/folder_paths.h"
#include "database/json_columns.h"
#include "json/writer.h"
#include "markdown/note_markdown.h"
#include "text/case.h"
#include "text/lower_case.h"

namespace markdown {
namespace {

// Every live note by lower(title) (equal keys in the order they were stored),
// each followed by its blocks in the order they were stored, in one
// statement: the notes come through the title index and each note's blocks
// through the block index, so one note is built at a time and nothing is
// sorted by the engine. A note without blocks gives one row with
// the block columns NULL.
constexpr std::string_view kNotesWithBlocks =
    "SELECT d.id, d.title, d.content, d.folder_id, d.tags, d.created_at, d.updated_at, d.template_id, "
    "d.is_favorite, d.is_daily, d.deleted_at, d.properties, d.aliases, b.block_type, b.content, b.props, b.position "
    "FROM documents d LEFT JOIN blocks b ON b.document_id = d.id WHERE d.deleted_at IS NULL "
    "ORDER BY d.rowid, b.rowid";
constexpr int kBlockType = 13;
constexpr int kBlockContent = 14;
constexpr int kBlockProps = 15;
constexpr int kBlockPosition = 16;

// A rendered note waiting for its path: the key of the export's order (the
// title with A to Z lower-cased, as the store's lower() does) and its folder.
struct RenderedNote {
  std::string order_key;
  std::optional<std::string> folder_id;
  std::string title;
};

// One block's rendering inside the note's text, with the block's position.
struct RenderedBlock {
  std::int32_t position = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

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
    // The note's text: its head, then each block rendered straight from its
    // row as the row comes, in stored order; put in position order at the
    // end when the stored order is not already that (each rendering depends
    // on its block alone). The buffer is kept from note to note.
    std::string text;
    std::size_t head_end = 0;
    std::vector<RenderedBlock> rendered;
    bool in_position_order = true;

    std::vector<RenderedNote> waiting;  // beside `entries`, one for one
    const auto finish_note = [&] {
      if (!note) return;
      std::string markdown;
      markdown.reserve(text.size());
      if (in_position_order) {
        markdown.append(text);
      } else {
        std::ranges::stable_sort(rendered, {}, &RenderedBlock::position);
        markdown.append(text, 0, head_end);
        for (const RenderedBlock& r : rendered) markdown.append(text, r.begin, r.end - r.begin);
      }
      entries.push_back({note->id, {}, std::move(markdown)});
      waiting.push_back({text::ascii_lower(note->title), note->folder_id, note->title});
    };

    OV_CHECK(conn.each_row(kNotesWithBlocks, {}, [&](const db::Row& row) -> db::StorageResult<void> {
      OV_TRY(const std::string_view id, row.text_view(0));
      if (!note || note->id != id) {
        finish_note();
        OV_TRY(note, db::map_document_row(row));
        text.clear();
        append_note_head(text, *note, Head::FrontMatter);
        head_end = text.size();
        rendered.clear();
        in_position_order = true;
      }
      OV_TRY(const auto block_type, row.optional_text_view(kBlockType));
      if (!block_type) return {};
      OV_TRY(const std::string_view content, row.text_view(kBlockContent));
      OV_TRY(const std::int32_t position, row.int32(kBlockPosition));
      json::Value props = json::Object{};
      if (*block_type == "task" || *block_type == "table") {
        OV_TRY(const std::string_view props_text, row.text_view(kBlockProps));
        props = db::json_value_or(props_text, nullptr);
      }
      if (!rendered.empty() && position < rendered.back().position) in_position_order = false;
      const std::size_t begin = text.size();
      append_block_markdown(text, *block_type, content, props);
      rendered.push_back({position, begin, text.size()});
      return {};
    }));
    finish_note();

    // The export's order: by lower(title), equal titles in the order stored.
    // Paths are given in that order, so the first of clashing names keeps it.
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::stable_sort(order, {}, [&](std::size_t i) -> const std::string& { return waiting[i].order_key; });
    std::vector<MarkdownExport> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : order) {
      OV_TRY(const std::string folder, path_of_folder(waiting[i].folder_id));
      const std::string base = db::sanitize_file_name(waiting[i].title);
      std::string path = file_path(folder, db::file_name_with_suffix(base, ".md"));
      std::string key = text::lower_case(path);
      for (int counter = 2; used.contains(key); ++counter) {
        path = file_path(folder, db::file_name_with_suffix(base, " (" + std::to_string(counter) + ").md"));
        key = text::lower_case(path);
      }
      used.insert(std::move(key));
      entries[i].path = std::move(path);
      sorted.push_back(std::move(entries[i]));
    }
    OV_CHECK(reading.commit());
    return sorted;
  });
}

void write_json(std::string& out, const MarkdownExport& entry) {
  json::ObjectWriter(out).field("id", entry.id).field("path", entry.path).field("markdown", entry.markdown).end();
}

}  // namespace markdown

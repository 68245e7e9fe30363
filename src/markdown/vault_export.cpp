#include "markdown/vault_export.h"

#include <unistd.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/try.h"
#include "database/folder_paths.h"
#include "database/core/json_columns.h"
#include "json/writer.h"
#include "markdown/note_markdown.h"
#include "text/lower_case.h"

namespace markdown {
namespace {

// Every live note by lower(title) (equal keys in the order they were
// stored), each followed by its blocks in the order they were stored, in one
// statement: the notes come through the title index and each note's blocks
// through the block index, so one note is built at a time, in the export's
// order, and nothing is sorted by the engine. A note without blocks gives one
// row with the block columns NULL.
constexpr std::string_view kNotesWithBlocks =
    "SELECT d.id, d.title, d.content, d.folder_id, d.tags, d.created_at, d.updated_at, d.template_id, "
    "d.is_favorite, d.is_daily, d.deleted_at, d.properties, d.aliases, b.block_type, b.content, b.props, b.position "
    "FROM documents d LEFT JOIN blocks b ON b.document_id = d.id WHERE d.deleted_at IS NULL "
    "ORDER BY lower(d.title), d.rowid, b.rowid";
constexpr int kBlockType = 13;
constexpr int kBlockContent = 14;
constexpr int kBlockProps = 15;
constexpr int kBlockPosition = 16;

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

db::StorageResult<void> visit_notes_markdown(db::Database& database,
                                             const std::function<void(const MarkdownExport&)>& visit) {
  return database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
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

    std::optional<db::Document> note;
    // The note's text: its head, then each block rendered straight from its
    // row as the row comes, in stored order; put in position order at the
    // end when the stored order is not already that (each rendering depends
    // on its block alone). The buffers are kept from note to note.
    std::string text;
    std::size_t head_end = 0;
    std::vector<RenderedBlock> rendered;
    bool in_position_order = true;
    MarkdownExport entry;

    // Paths are given in the export's order, so the first of clashing names
    // keeps it.
    const auto finish_note = [&]() -> db::StorageResult<void> {
      if (!note) return {};
      OV_TRY(const std::string folder, path_of_folder(note->folder_id));
      const std::string base = db::sanitize_file_name(note->title);
      std::string path = file_path(folder, db::file_name_with_suffix(base, ".md"));
      std::string key = text::lower_case(path);
      for (int counter = 2; used.contains(key); ++counter) {
        path = file_path(folder, db::file_name_with_suffix(base, " (" + std::to_string(counter) + ").md"));
        key = text::lower_case(path);
      }
      used.insert(std::move(key));
      entry.id = note->id;
      entry.path = std::move(path);
      if (in_position_order) {
        // The text is handed over as it is and taken back for the next note.
        entry.markdown.swap(text);
        visit(entry);
        entry.markdown.swap(text);
      } else {
        std::ranges::stable_sort(rendered, {}, &RenderedBlock::position);
        entry.markdown.assign(text, 0, head_end);
        for (const RenderedBlock& r : rendered) entry.markdown.append(text, r.begin, r.end - r.begin);
        visit(entry);
      }
      return {};
    };

    OV_CHECK(conn.each_row(kNotesWithBlocks, {}, [&](const db::Row& row) -> db::StorageResult<void> {
      OV_TRY(const std::string_view id, row.text_view(0));
      if (!note || note->id != id) {
        OV_CHECK(finish_note());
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
    OV_CHECK(finish_note());
    OV_CHECK(reading.commit());
    return {};
  });
}

std::size_t vault_export_room(db::Database& database) {
  const auto file_bytes = database.locked([](db::Connection& conn) {
    return conn.query_one("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()", {},
                          [](const db::Row& row) { return row.int64(0); });
  });
  const auto bytes = static_cast<std::size_t>(file_bytes && *file_bytes > 0 ? *file_bytes : 0);
  const auto memory =
      static_cast<std::size_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(::sysconf(_SC_PAGE_SIZE));
  return std::min(bytes + bytes / 8 + 4096, memory / 2);
}

db::StorageResult<std::vector<MarkdownExport>> export_notes_markdown(db::Database& database) {
  std::vector<MarkdownExport> entries;
  OV_CHECK(visit_notes_markdown(database, [&](const MarkdownExport& entry) { entries.push_back(entry); }));
  return entries;
}

void write_json(std::string& out, const MarkdownExport& entry) {
  json::ObjectWriter(out).field("id", entry.id).field("path", entry.path).field("markdown", entry.markdown).end();
}

}  // namespace markdown

#include "markdown/vault_export.h"

#include <unordered_set>

#include "base/try.h"
#include "database/folder_paths.h"
#include "json/writer.h"
#include "markdown/note_markdown.h"
#include "text/lower_case.h"

namespace markdown {
namespace {

std::string file_path(const std::string& folder_path, const std::string& file_name) {
  return folder_path.empty() ? file_name : folder_path + "/" + file_name;
}

}  // namespace

db::StorageResult<std::vector<MarkdownExport>> export_notes_markdown(db::Database& database) {
  return database.locked([](db::Connection& conn) -> db::StorageResult<std::vector<MarkdownExport>> {
    OV_TRY(const auto notes,
           conn.query("SELECT " + std::string(db::DOCUMENT_COLUMNS) +
                          " FROM documents WHERE deleted_at IS NULL ORDER BY lower(title)",
                      {}, db::map_document_row));
    std::unordered_set<std::string> used;  // the paths given, lower-cased
    std::vector<MarkdownExport> entries;
    entries.reserve(notes.size());
    for (const db::Document& note : notes) {
      OV_TRY(const auto blocks, db::query_document_blocks(conn, note.id));
      OV_TRY(const std::string folder, db::folder_path(conn, note.folder_id));
      const std::string base = db::sanitize_file_name(note.title);
      std::string path = file_path(folder, base + ".md");
      std::string key = text::lower_case(path);
      for (int counter = 2; used.contains(key); ++counter) {
        path = file_path(folder, base + " (" + std::to_string(counter) + ").md");
        key = text::lower_case(path);
      }
      used.insert(std::move(key));
      entries.push_back({note.id, std::move(path), render_note_markdown(note, blocks, Head::FrontMatter)});
    }
    return entries;
  });
}

void write_json(std::string& out, const MarkdownExport& entry) {
  json::ObjectWriter(out).field("id", entry.id).field("path", entry.path).field("markdown", entry.markdown).end();
}

}  // namespace markdown

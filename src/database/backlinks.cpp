// Backlinks: the live notes with a `links` row to the note, newest first, each
// with the context of its first block that holds the wiki link or the mention.
#include "base/try.h"
#include "database/database.h"
#include "database/match_snippet.h"
#include "database/note_titles.h"

namespace db {
StorageResult<std::vector<NoteSnippet>> Database::list_backlinks(std::string_view document_id) {
  return locked([&](Connection& conn) -> StorageResult<std::vector<NoteSnippet>> {
    OV_TRY(const LinkTitle title, read_link_title(conn, document_id));
    const std::string id_pattern = "doc:" + std::string(document_id);
    // The linking notes and the block of each that gives its context, in one
    // statement: a thousand linking notes cost one statement, not one each.
    std::vector<NoteSnippet> backlinks;
    OV_CHECK(conn.each_row(
        "SELECT d.id, d.title, (SELECT b.content FROM blocks b WHERE b.document_id = d.id "
        "AND (instr(b.content, ?2) > 0 OR instr(b.content, ?3) > 0) ORDER BY b.position, b.rowid LIMIT 1) "
        "FROM documents d WHERE d.deleted_at IS NULL AND d.id IN "
        "(SELECT source_document_id FROM links WHERE target_document_id = ?1) "
        "ORDER BY d.updated_at DESC",
        {document_id, title.wiki, id_pattern}, [&](const Row& row) -> StorageResult<void> {
          OV_TRY(NoteRef source, map_note_ref(row));
          OV_TRY(const auto block, row.optional_text_view(2));
          std::string snippet;
          if (block) {
            const bool has_wiki = block->find(title.wiki) != std::string_view::npos;
            snippet = make_match_snippet(*block, has_wiki ? title.wiki : title.link);
          }
          backlinks.push_back({std::move(source.id), std::move(source.title), std::move(snippet)});
          return {};
        }));
    return backlinks;
  });
}

}  // namespace db

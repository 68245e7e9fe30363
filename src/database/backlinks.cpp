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
    OV_TRY(const auto sources,
           conn.query("SELECT id, title FROM documents WHERE deleted_at IS NULL AND id IN "
                      "(SELECT source_document_id FROM links WHERE target_document_id = ?1) "
                      "ORDER BY updated_at DESC",
                      {document_id}, map_note_ref));
    std::vector<NoteSnippet> backlinks;
    backlinks.reserve(sources.size());
    for (const NoteRef& source : sources) {
      OV_TRY(const auto block,
             conn.query_optional("SELECT content FROM blocks WHERE document_id = ?1 "
                                 "AND (instr(content, ?2) > 0 OR instr(content, ?3) > 0) "
                                 "ORDER BY position, rowid LIMIT 1",
                                 {source.id, title.wiki, id_pattern}, [](const Row& row) { return row.text(0); }));
      std::string snippet;
      if (block) {
        const bool has_wiki = block->find(title.wiki) != std::string::npos;
        snippet = make_match_snippet(*block, has_wiki ? title.wiki : title.link);
      }
      backlinks.push_back({source.id, source.title, std::move(snippet)});
    }
    return backlinks;
  });
}

}  // namespace db

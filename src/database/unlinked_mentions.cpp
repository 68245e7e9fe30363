// Unlinked mentions: the other live notes whose blocks spell out the note's
// title (the store's lower(), ASCII letters only) without linking to it, by a
// `links` row or by its wiki link anywhere in their text; newest first.
#include "base/try.h"
#include "database/database.h"
#include "database/match_snippet.h"
#include "database/note_titles.h"
#include "database/unlinked_mentions.h"

namespace db {

StorageResult<std::vector<NoteSnippet>> Database::list_unlinked_mentions(std::string_view document_id) {
  return locked([&](Connection& conn) -> StorageResult<std::vector<NoteSnippet>> {
    OV_TRY(const LinkTitle title, read_link_title(conn, document_id));
    if (title.link.empty()) return std::vector<NoteSnippet>{};
    OV_TRY(const auto candidates, conn.query(UNLINKED_MENTION_CANDIDATES_SQL, {document_id, title.link}, map_note_ref));
    std::vector<NoteSnippet> mentions;
    for (const NoteRef& candidate : candidates) {
      OV_TRY(const auto linked,
             conn.query_optional("SELECT 1 FROM blocks WHERE document_id = ?1 AND instr(content, ?2) > 0 LIMIT 1",
                                 {candidate.id, title.wiki}, [](const Row& row) { return row.int64(0); }));
      if (linked) continue;
      OV_TRY(const auto block,
             conn.query_optional("SELECT content FROM blocks WHERE document_id = ?1 "
                                 "AND contains_folded(content, ?2) ORDER BY position, rowid LIMIT 1",
                                 {candidate.id, title.link}, [](const Row& row) { return row.text(0); }));
      mentions.push_back({candidate.id, candidate.title, block ? make_match_snippet(*block, title.link) : ""});
    }
    return mentions;
  });
}

}  // namespace db

// The one statement that picks the candidates of a note's unlinked mentions
// (the rest of the operation is Database::list_unlinked_mentions).
#pragma once

#include <string_view>

namespace db {

// ?1 the note's id, ?2 its link title; columns 0 `id`, 1 `title`. The other
// live notes with no `links` row to the note and a block that holds the title
// with ASCII letters folded (as lower() folds them), newest first. The notes that link to it
// are read once, as a list, so the cost is one pass over the vault however
// many notes link to it.
inline constexpr std::string_view UNLINKED_MENTION_CANDIDATES_SQL =
    "SELECT d.id, d.title FROM documents d WHERE d.id != ?1 AND d.deleted_at IS NULL "
    "AND d.id NOT IN (SELECT source_document_id FROM links WHERE target_document_id = ?1) "
    "AND EXISTS (SELECT 1 FROM blocks b WHERE b.document_id = d.id AND contains_folded(b.content, ?2)) "
    "ORDER BY d.updated_at DESC";

}  // namespace db

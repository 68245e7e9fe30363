// The one statement that picks the candidates of a note's unlinked mentions
// (the rest of the operation is Database::list_unlinked_mentions).
#pragma once

#include <string_view>

namespace db {

// ?1 the note's id, ?2 its link title; columns 0 `id`, 1 `title`. The other
// live notes with no `links` row to the note and a block that holds the title
// with ASCII letters folded (as lower() folds them), newest first (of equal
// times, the later stored first). The blocks are read once, in the order they
// are stored, for the notes that hold the title, and the notes that link to
// it once, as a list: one pass over the file however many notes there are or
// link to it, rather than a jump into the blocks for every note.
inline constexpr std::string_view UNLINKED_MENTION_CANDIDATES_SQL =
    "SELECT d.id, d.title FROM documents d "
    "WHERE d.id IN (SELECT b.document_id FROM blocks b WHERE contains_folded(b.content, ?2)) "
    "AND d.id != ?1 AND d.deleted_at IS NULL "
    "AND d.id NOT IN (SELECT source_document_id FROM links WHERE target_document_id = ?1) "
    "ORDER BY +d.updated_at DESC, +d.rowid DESC";

}  // namespace db

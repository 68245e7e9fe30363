// Note edits that change which notes link where, each followed by the link
// rebuild of every note it changed, and, when a note came to answer or ceased
// to answer to a title or alias (made, trashed, restored, retitled), of the
// notes whose wiki links name it (link_keys.h). The edit's own failure answers
// first; when a rebuild fails, its message answers and the edit stays done.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "database/version_records.h"

namespace db {

// The copy ("Failed to duplicate document: " and the storage error), then
// the copy's link rebuild.
ov::Outcome<Document> duplicate_document_and_relink(Database& database, std::string_view id);

// The split, then the link rebuild of the split note and then of the new note.
ov::Outcome<SplitResult> split_document_and_relink(Database& database, std::string_view document_id,
                                                   std::string_view block_id, bool keep_link);

// The merge, then the target's link rebuild.
ov::Outcome<Document> merge_documents_and_relink(Database& database, std::string_view source_id,
                                                 std::string_view target_id);

// The version's restore, then the restored note's link rebuild.
ov::Outcome<Document> restore_version_and_relink(Database& database, std::string_view version_id);

// The note's way back from the trash ("Failed to restore document: " and the
// storage error), then its link rebuild.
ov::Outcome<void> restore_document_and_relink(Database& database, std::string_view id);

// The move to the trash ("Failed to move document to the trash: " and the
// storage error).
ov::Outcome<void> trash_document_and_relink(Database& database, std::string_view id);

// The bulk move to the trash ("Failed to trash notes: " and its message);
// answers its count.
ov::Outcome<std::int64_t> bulk_trash_documents_and_relink(Database& database, const std::vector<std::string>& ids);

// The note made from a link (its messages as they stand).
ov::Outcome<Document> create_note_from_link_and_relink(Database& database, std::string_view source_id,
                                                       std::string_view title);

// The mention's conversion into a link ("Failed to link that mention: " and
// the storage error), then, when a block changed, the source note's link
// rebuild. Whether a block changed.
ov::Outcome<bool> link_mention_and_relink(Database& database, std::string_view source_id, std::string_view target_id);

}  // namespace db

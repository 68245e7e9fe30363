// Note edits that change which notes link where, each followed by the link
// rebuild of every note it changed. The edit's own failure answers first;
// when a rebuild fails, its message answers and the edit stays done.
#pragma once

#include <string_view>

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

// The mention's conversion into a link ("Failed to link that mention: " and
// the storage error), then, when a block changed, the source note's link
// rebuild. Whether a block changed.
ov::Outcome<bool> link_mention_and_relink(Database& database, std::string_view source_id, std::string_view target_id);

}  // namespace db

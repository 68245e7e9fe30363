// Command bodies of split and merge. Each answers the record or the final
// message text, so that the command interface only wires the arguments.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "database/version_records.h"

namespace db {

// The split, then the link rebuild of the split note and then of the new
// note; a failed rebuild answers its message (the split stays done).
ov::Outcome<SplitResult> split_document_and_relink(Database& database, std::string_view document_id,
                                                   std::string_view block_id, bool keep_link);

// `split_document`: `keepLink` absent or null keeps the link.
ov::Outcome<SplitResult> split_document_command(Database& database, std::string_view document_id,
                                                std::string_view block_id, std::optional<bool> keep_link);

// `merge_documents`: the merge, then the target's link rebuild (whose message
// answers when it fails; the merge stays done).
ov::Outcome<Document> merge_documents_command(Database& database, std::string_view source_id,
                                              std::string_view target_id);

}  // namespace db

// Command bodies of note versions. Each answers the record or the final
// message text, so that the command interface only wires the arguments.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "database/version_records.h"

namespace db {

// `snapshot_document`: no reason (absent or null) stores "edit".
ov::Outcome<std::optional<DocumentVersionSummary>> snapshot_document_command(Database& database, std::string_view id,
                                                                             const std::optional<std::string>& reason);

// `list_document_versions`: newest first.
ov::Outcome<std::vector<DocumentVersionSummary>> list_document_versions_command(Database& database,
                                                                                std::string_view document_id);

// `restore_document_version`: the restore, then the restored note's link
// rebuild (whose message answers when it fails; the restore stays done).
ov::Outcome<Document> restore_document_version_command(Database& database, std::string_view version_id);

// `delete_document_version`: the number of versions removed (0 or 1).
ov::Outcome<std::uint64_t> delete_document_version_command(Database& database, std::string_view version_id);

}  // namespace db

// The version snapshot as a step on an already locked connection, for the
// operations that take a version first inside their own transaction (restore,
// split, merge). `Database::snapshot_document` is the same under the lock.
#pragma once

#include <optional>
#include <string_view>

#include "database/core/connection.h"
#include "database/version_records.h"

namespace db {

// The most versions a note keeps; a snapshot removes the older ones.
inline constexpr int kMaxVersionsPerNote = 40;

// Stores a version of the note unless no note has that id or nothing the
// fingerprint covers changed since its newest version; answers the new
// version's summary, or none. A blank reason is stored as "edit".
StorageResult<std::optional<DocumentVersionSummary>> snapshot_document_on(Connection& conn,
                                                                          std::string_view document_id,
                                                                          std::string_view reason);

}  // namespace db

// The record of which notes were written on which UTC day. Only the writers
// `create_document`, `update_document`, `create_block` and `update_block`
// record; each ignores a failure of the recording.
#pragma once

#include <string_view>

#include "database/database.h"
#include "text/clock.h"

namespace db {

// Adds the row (day as "%Y-%m-%d", note id) unless it exists.
StorageResult<void> record_writing_activity(Database& database, std::string_view document_id, text::CivilDate day);

// Records the note for today's UTC date; a failure is dropped here.
void log_writing_activity_today(Database& database, std::string_view document_id);

}  // namespace db

// The index of the configured embedding model: its status and its clearing,
// each after reading which model is configured.
#pragma once

#include "base/outcome.h"
#include "database/database.h"
#include "semantic/semantic_records.h"

namespace semantic {

ov::Outcome<SemanticIndexStatus> configured_index_status(db::Database& database);
// Rows of other models stay.
ov::Outcome<void> clear_configured_index(db::Database& database);

}  // namespace semantic

// Creation of every table and index, and the migrations that bring an older
// file up to date. All steps are idempotent and run at every start.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/core/connection.h"

namespace db {

// The core tables and indexes, one statement each, in creation order.
const std::vector<std::string_view>& core_schema_statements();

// Adds a column to `documents` when PRAGMA table_info does not list it.
StorageResult<void> ensure_column(Connection& conn, std::string_view column, std::string_view declaration);
StorageResult<void> create_library_schema(Connection& conn);
// Creates the alias lookup of wiki-link names and the triggers that keep it;
// a file that lacks it gets it filled from its notes.
StorageResult<void> ensure_alias_keys(Connection& conn);
StorageResult<void> create_agent_tables(Connection& conn);
StorageResult<void> create_writing_activity_table(Connection& conn);
StorageResult<void> create_profiles_table(Connection& conn);

// The primary-key columns of a table, in key order (none when the table is
// missing or has no key).
StorageResult<std::vector<std::string>> read_table_info_key_columns(Connection& conn, std::string_view table);
// Creates `note_embeddings`, or rebuilds an older one whose key lacks `model`.
StorageResult<void> ensure_note_embeddings_schema(Connection& conn);

}  // namespace db

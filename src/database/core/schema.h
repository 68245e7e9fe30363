// The file's layout: every table, index and trigger of the database file is
// created here and nowhere else, with the migrations that bring an older file
// up to date. The code that owns a table (the note domain, the library,
// search, profiles, the agents, the semantic index) reads and writes its rows
// but never creates or alters it, so the whole layout reads in this one file.
// Opening runs `create_schema` at every start: one step per owner, in the
// fixed order below, every step idempotent. The text index's tables alone are
// made when the search first uses the index (`ensure_text_index_tables`), so
// a file never searched holds none of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/core/connection.h"

namespace db {

// Rebuilds one note's links inside the caller's transaction: the note
// domain's rebuild, handed down to fill the link keys of an older file (the
// store core knows nothing of links).
using RebuildNoteLinks = StorageResult<void> (*)(Connection& conn, std::string_view note_id);

// In order: the core tables and indexes; the columns `documents` gained
// later; the alias lookup of wiki-link names with its triggers (filled from
// the notes on a file that lacks it); the library's books; the wiki-link
// keys (filled through `rebuild_links` on a file that lacks them); the
// agents' tables; the note embeddings (an older one keyed without `model`
// rebuilt); the writing activity; the profiles.
StorageResult<void> create_schema(Connection& conn, RebuildNoteLinks rebuild_links);

// The text index's tables and the triggers on `documents` and `blocks` that
// list each written note (text_index_store.h); when it creates them in a
// file that holds notes, or finds the texts indexed in an older form, lists
// every note to be indexed.
StorageResult<void> ensure_text_index_tables(Connection& conn);

// The primary-key columns of a table, in key order (none when the table is
// missing or has no key).
StorageResult<std::vector<std::string>> read_table_info_key_columns(Connection& conn, std::string_view table);

}  // namespace db

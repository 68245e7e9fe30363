// Which notes name which texts in their wiki links, so that a note coming to
// answer to a text (made, retitled, given an alias, restored) or ceasing to
// (retitled, moved to the trash) finds the notes whose links it changes
// without reading every note.
//
// `wiki_link_keys` holds one row per note and distinct wiki-link name: the
// name in the lookup's normal form (trimmed, then lower(), which folds A-Z)
// and the note the last link rebuild resolved it to, NULL when none answered.
// The link rebuild writes a note's rows with its link rows; an older file gets
// them on open, from a rebuild of every note that holds a wiki link (the
// table and that filling are the schema's, database/core/schema.h).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/outcome.h"
#include "database/core/connection.h"
#include "database/database.h"

namespace db {

// The link rebuild's step on a connection the caller holds: makes the note's
// rows those of `resolved` (each wiki-link name as written, trimmed, with the
// note it resolved to), writing only the rows that differ, so a rebuild that
// finds what it found before writes none.
StorageResult<void> write_wiki_link_keys(Connection& conn, std::string_view source_id,
                                         const std::unordered_map<std::string, std::optional<std::string>>& resolved);

// The texts the notes answer to as wiki-link names, in the normal form: each
// one's title and aliases, whether it is in the trash or not.
StorageResult<std::vector<std::string>> answer_keys(Database& database, std::span<const std::string> ids);
// The same on a connection the caller holds.
StorageResult<std::vector<std::string>> answer_keys_on(Connection& conn, std::span<const std::string> ids);

// After the notes `ids` came to answer, or ceased to answer, to texts: for
// every text they answer to now or that `before` holds, the notes whose wiki
// links name it and were resolved to another note than the lookup gives now
// are rebuilt, all in one transaction. The error is the rebuild's message
// text.
ov::Outcome<void> relink_notes_naming(Database& database, std::span<const std::string> ids,
                                      const std::vector<std::string>& before = {});
// The same on a connection the caller holds, inside the caller's transaction.
ov::Outcome<void> relink_notes_naming_in_transaction(Connection& conn, std::span<const std::string> ids,
                                                     const std::vector<std::string>& before = {});

}  // namespace db

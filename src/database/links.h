// The link rebuild: a note's outgoing rows of `links`, derived from the wiki
// links and mentions in its blocks' text (the forms are in link_forms.h).
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"

namespace db {

// Replaces the note's outgoing links with those its blocks give now: per block
// in position order, first its mentions, then its wiki links; one row per
// target, none to the note itself. A mention of an id that no stored note has,
// and a wiki link that names no live note, are skipped. The rows are written in
// one transaction, so a failure leaves the previous rows in place. The error is
// the final message text.
// Each distinct wiki-link name is kept with the note it resolved to (none
// when it resolved to none) in `wiki_link_keys` (link_keys.h), so that a note
// that comes to answer to the name finds the notes to rebuild.
ov::Outcome<void> rebuild_document_links(Database& database, std::string_view document_id);

// The same on a connection the caller holds, inside the caller's transaction.
ov::Outcome<void> rebuild_links_in_transaction(Connection& conn, std::string_view document_id);

// Steps on a connection the caller holds; `Database::add_link` and
// `Database::delete_links_from` run them under the lock.
//
// Inserts the row (source, target) with a new id and the current time unless
// that pair exists already; equal ids write nothing.
StorageResult<void> insert_link(Connection& conn, std::string_view source_id, std::string_view target_id);
StorageResult<void> clear_links_from(Connection& conn, std::string_view source_id);

}  // namespace db

// Rename upkeep on a connection the caller holds: the wiki links that spell a
// note's old title are made to spell the new one, and the links of the notes
// so changed are rebuilt, all in one transaction.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"

namespace db {

// Rewrites "[[old]]" to "[[new]]" (both trimmed) in every block, inside the
// caller's transaction; answers the ids of the notes whose blocks changed, in
// the order first met. Nothing changes when the old name is empty or equal to
// the new one.
StorageResult<std::vector<std::string>> rewrite_wikilinks_in_transaction(Connection& conn, std::string_view old_title,
                                                                         std::string_view new_title);

// The rewrite and the link rebuild of every note it changed, inside the
// caller's transaction, so that a rename commits its title, its rewrite and
// the relinking together: one commit for a rename that a thousand notes link
// to, and a failure, or a crash, changes nothing. The error is the final
// message text; a failure of the rewrite itself is prefixed with `failed`.
ov::Outcome<void> rewrite_wikilinks_and_relink(Connection& conn, std::string_view old_title, std::string_view new_title,
                                               std::string_view failed);

}  // namespace db

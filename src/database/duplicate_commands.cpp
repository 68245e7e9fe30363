/*
 * Copies a note, then rebuilds its links as a second step, so only a copying error gets the
 * prefix.
 */
#include "database/duplicate_commands.h"

#include "base/outcome.h"
#include "base/try.h"
#include "database/links.h"

namespace db {

ov::Outcome<Document> duplicate_document_command(Database& database, std::string_view id) {
  OV_TRY(Document copy, ov::with_prefix("Failed to duplicate document: ", database.duplicate_document(id)));
  OV_CHECK(rebuild_document_links(database, copy.id));
  return copy;
}

}  // namespace db

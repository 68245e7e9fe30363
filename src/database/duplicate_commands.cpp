#include "database/duplicate_commands.h"

#include "base/try.h"
#include "database/links.h"
#include "database/prefixed_failure.h"

namespace db {

std::expected<Document, std::string> duplicate_document_command(Database& database, std::string_view id) {
  auto copy = database.duplicate_document(id);
  if (!copy) return prefixed_failure("Failed to duplicate document: ", copy.error());
  OV_CHECK(rebuild_document_links(database, copy->id));
  return std::move(*copy);
}

}  // namespace db

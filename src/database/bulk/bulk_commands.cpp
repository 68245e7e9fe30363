/*
 * Thin wrappers that pass the work to the `Database` bulk methods, hand a count through and put
 * the command's prefix before an error.
 */
#include "database/bulk/bulk_commands.h"

#include "base/outcome.h"

namespace db {

ov::Outcome<std::int64_t> tag_documents_in_bulk(Database& database, const std::vector<std::string>& ids,
                                                std::string_view tag, bool add) {
  return ov::with_prefix("Failed to update tags: ", database.bulk_tag_documents(ids, tag, add));
}

ov::Outcome<std::int64_t> move_documents_in_bulk(Database& database, const std::vector<std::string>& ids,
                                                 const std::optional<std::string>& folder_id) {
  // Prefixes can stack: a failed write reads "Failed to move notes: Failed to move the notes: "
  // and then the cause.
  return ov::with_prefix("Failed to move notes: ", database.bulk_move_documents(ids, folder_id));
}

ov::Outcome<std::int64_t> trash_documents_in_bulk(Database& database, const std::vector<std::string>& ids) {
  return ov::with_prefix("Failed to trash notes: ", database.bulk_trash_documents(ids));
}

}  // namespace db

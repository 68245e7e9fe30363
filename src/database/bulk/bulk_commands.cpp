#include "database/bulk/bulk_commands.h"

#include "database/command_failure.h"

namespace db {

std::expected<std::int64_t, std::string> tag_documents_in_bulk(Database& database, const std::vector<std::string>& ids,
                                                               std::string_view tag, bool add) {
  return with_prefix("Failed to update tags: ", database.bulk_tag_documents(ids, tag, add));
}

std::expected<std::int64_t, std::string> move_documents_in_bulk(Database& database,
                                                                const std::vector<std::string>& ids,
                                                                const std::optional<std::string>& folder_id) {
  return with_prefix("Failed to move notes: ", database.bulk_move_documents(ids, folder_id));
}

std::expected<std::int64_t, std::string> trash_documents_in_bulk(Database& database,
                                                                 const std::vector<std::string>& ids) {
  return with_prefix("Failed to trash notes: ", database.bulk_trash_documents(ids));
}

}  // namespace db

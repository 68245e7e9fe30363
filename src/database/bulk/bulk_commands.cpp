#include "database/bulk/bulk_commands.h"

namespace db {
namespace {

std::expected<std::int64_t, std::string> with_prefix(std::expected<std::int64_t, std::string> result,
                                                     std::string_view prefix) {
  if (!result) return std::unexpected(std::string(prefix) + result.error());
  return result;
}

}  // namespace

std::expected<std::int64_t, std::string> tag_documents_in_bulk(Database& database, const std::vector<std::string>& ids,
                                                               std::string_view tag, bool add) {
  return with_prefix(database.bulk_tag_documents(ids, tag, add), "Failed to update tags: ");
}

std::expected<std::int64_t, std::string> move_documents_in_bulk(Database& database,
                                                                const std::vector<std::string>& ids,
                                                                const std::optional<std::string>& folder_id) {
  return with_prefix(database.bulk_move_documents(ids, folder_id), "Failed to move notes: ");
}

std::expected<std::int64_t, std::string> trash_documents_in_bulk(Database& database,
                                                                 const std::vector<std::string>& ids) {
  return with_prefix(database.bulk_trash_documents(ids), "Failed to trash notes: ");
}

}  // namespace db

// Adding or removing one tag on many notes in one transaction.
#include <algorithm>

#include "base/outcome.h"
#include "database/bulk/bulk_checks.h"
#include "database/bulk/bulk_transaction.h"
#include "database/database.h"
#include "database/core/json_columns.h"
#include "json/writer.h"
#include "text/clock.h"

namespace db {
namespace {

// The note's new tag list, or none when the tag is already there (adding) or
// absent (removing). Tags compare byte for byte, letter case included.
std::optional<std::vector<std::string>> changed_tags(std::vector<std::string> tags, const std::string& tag, bool add) {
  const bool held = std::ranges::find(tags, tag) != tags.end();
  if (add == held) return std::nullopt;
  if (add) {
    tags.push_back(tag);
  } else {
    std::erase(tags, tag);
  }
  return tags;
}

StorageResult<std::size_t> tag_one_document(Connection& conn, const std::string& id, const std::string& tag, bool add,
                                            const std::string& now) {
  // Only a note that is gone by now is passed over; any other failed read
  // fails the call (and rolls everything back) rather than being hidden.
  OV_TRY(const auto stored, conn.query_optional("SELECT tags FROM documents WHERE id = ?1", {id},
                                                [](const Row& row) { return row.text(0); }));
  if (!stored) return 0;
  // Stored text that is not a list of texts counts as no tags.
  const auto tags = changed_tags(string_list_or_empty(*stored), tag, add);
  if (!tags) return 0;
  const std::string text = json::string_list_text(*tags);
  return conn.execute("UPDATE documents SET tags = ?2, updated_at = ?3 WHERE id = ?1", {id, text, now});
}

}  // namespace

ov::Outcome<std::int64_t> Database::bulk_tag_documents(const std::vector<std::string>& ids, std::string_view tag,
                                                       bool add) {
  OV_TRY(const auto selected, check_bulk_ids(ids));
  OV_TRY(const auto cleaned, validate_bulk_tag(tag));
  const std::string now = text::now_rfc3339();
  auto count = locked([&](Connection& conn) {
    return change_live_documents(conn, selected, [&](Connection& c, const std::string& id) {
      return tag_one_document(c, id, cleaned, add, now);
    });
  });
  if (!count) {
    return ov::prefixed_failure(add ? "Failed to add the tag: " : "Failed to remove the tag: ", count.error());
  }
  return *count;
}

}  // namespace db

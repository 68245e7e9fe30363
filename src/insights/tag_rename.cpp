#include "insights/tag_rename.h"

#include <vector>

#include "base/try.h"
#include "database/core/json_columns.h"
#include "database/tag_lists.h"
#include "json/writer.h"

namespace insights {
namespace {

struct TagRow {
  std::string id;
  std::string tags;
};

db::StorageResult<TagRow> map_tag_row(const db::Row& row) {
  TagRow r;
  OV_TRY(r.id, row.text(0));
  OV_TRY(r.tags, row.text(1));
  return r;
}

// Rewrites the changed lists of one table; how many rows it wrote. Every row
// is read before the first is written.
db::StorageResult<std::uint64_t> rename_in(db::Connection& conn, std::string_view select, std::string_view update,
                                           std::string_view from, const std::optional<std::string>& to) {
  OV_TRY(const std::vector<TagRow> rows, conn.query(select, {}, map_tag_row));
  std::uint64_t changed = 0;
  for (const TagRow& row : rows) {
    // Text that is not a list of texts counts as no tags and stays as it is.
    const auto renamed = db::rename_tag_in_list(db::string_list_or_empty(row.tags), from, to);
    if (!renamed) continue;
    OV_CHECK(conn.run(update, {row.id, json::string_list_text(*renamed)}));
    ++changed;
  }
  return changed;
}

}  // namespace

void write_json(std::string& out, const TagRenameCounts& counts) {
  json::ObjectWriter(out).field("documents", counts.documents).field("tasks", counts.tasks).end();
}

db::StorageResult<TagRenameCounts> replace_tag(db::Database& database, std::string_view from,
                                               const std::optional<std::string>& to) {
  return database.locked([&](db::Connection& conn) -> db::StorageResult<TagRenameCounts> {
    OV_TRY(auto tx, db::Transaction::begin_immediate(conn));
    TagRenameCounts counts;
    OV_TRY(counts.documents,
           rename_in(conn, "SELECT id, tags FROM documents", "UPDATE documents SET tags = ?2 WHERE id = ?1", from, to));
    OV_TRY(counts.tasks,
           rename_in(conn, "SELECT id, tags FROM tasks", "UPDATE tasks SET tags = ?2 WHERE id = ?1", from, to));
    OV_CHECK(tx.commit());
    return counts;
  });
}

}  // namespace insights

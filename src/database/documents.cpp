// The note store: insert, write back, read, list, trash, restore, delete and
// find by title or alias.
#include <algorithm>
#include <cstdint>

#include "base/format.h"
#include "base/try.h"
#include "database/database.h"
#include "database/core/json_columns.h"
#include "database/note_titles.h"
#include "database/rewrite_steps.h"
#include "database/trash_emptying.h"
#include "json/writer.h"
#include "text/clock.h"

namespace db {
namespace {

std::string select_documents(std::string_view rest) {
  return ov::format("SELECT {} FROM documents {}", DOCUMENT_COLUMNS, rest);
}

// The live notes, newest first: with a folder id, only that folder's; with a
// limit, only the first that many of them.
//
// The first few are read down the index of change times, without sorting
// every note. The whole list keeps its plan of one sort of every note (the
// "+" keeps SQLite off that index), so its answer, notes changed at the same
// time included, comes in the same order as it always has.
struct LiveNotes {
  std::string select;
  Params params;
};

LiveNotes live_notes(const std::optional<std::string>& folder_id, std::optional<std::uint64_t> limit = std::nullopt) {
  const std::string_view order = limit ? "ORDER BY updated_at DESC" : "ORDER BY +updated_at DESC";
  LiveNotes query{
      select_documents(ov::format("WHERE deleted_at IS NULL{} {}", folder_id ? " AND folder_id = ?1" : "", order)), {}};
  if (folder_id) query.params.push_back(std::string_view(*folder_id));
  if (limit) {
    query.params.push_back(static_cast<std::int64_t>(std::min<std::uint64_t>(*limit, INT64_MAX)));
    query.select += ov::format(" LIMIT ?{}", query.params.size());
  }
  return query;
}

}  // namespace

StorageResult<void> Database::insert_document(const Document& document) {
  return locked([&](Connection& conn) { return insert_document_row(conn, document); });
}

StorageResult<void> Database::write_document(const Document& d) {
  return locked([&](Connection& conn) { return write_document_row(conn, d); });
}

StorageResult<std::optional<Document>> Database::get_document(std::string_view id) {
  return locked([&](Connection& conn) { return query_document(conn, id); });
}

StorageResult<std::vector<Document>> Database::list_documents(const std::optional<std::string>& folder_id) {
  const LiveNotes query = live_notes(folder_id);
  return locked([&](Connection& conn) { return conn.query(query.select, query.params, map_document_row); });
}

StorageResult<void> Database::write_documents_json(std::string& out, const std::optional<std::string>& folder_id,
                                                   std::optional<std::uint64_t> limit) {
  const LiveNotes query = live_notes(folder_id, limit);
  return locked([&](Connection& conn) -> StorageResult<void> {
    out.push_back('[');
    bool first = true;
    OV_CHECK(conn.each_row(query.select, query.params, [&](const Row& row) -> StorageResult<void> {
      OV_TRY(const DocumentView note, view_document_row(row));
      if (!first) out.push_back(',');
      first = false;
      write_json(out, note);
      return {};
    }));
    out.push_back(']');
    return {};
  });
}

StorageResult<void> Database::trash_document(std::string_view id) {
  const std::string now = text::now_rfc3339();
  return locked([&](Connection& conn) {
    return conn.run("UPDATE documents SET deleted_at = ?2, updated_at = ?2 WHERE id = ?1 AND deleted_at IS NULL",
                    {id, now});
  });
}

StorageResult<void> Database::restore_document(std::string_view id) {
  const std::string now = text::now_rfc3339();
  return locked([&](Connection& conn) {
    return conn.run("UPDATE documents SET deleted_at = NULL, updated_at = ?2 WHERE id = ?1", {id, now});
  });
}

StorageResult<void> Database::delete_document(std::string_view id) {
  return locked([&](Connection& conn) { return conn.run("DELETE FROM documents WHERE id = ?1", {id}); });
}

StorageResult<std::uint64_t> Database::empty_trash() {
  return locked([&](Connection& conn) { return empty_trash_rows(conn); });
}

StorageResult<std::vector<Document>> Database::list_trashed_documents() {
  return locked([&](Connection& conn) {
    return conn.query(select_documents("WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC"), {}, map_document_row);
  });
}

StorageResult<std::optional<std::string>> Database::find_document_by_title_or_alias(std::string_view text) {
  return locked([&](Connection& conn) { return find_note_answering(conn, text); });
}

}  // namespace db

#include "database/trash_emptying.h"

#include <optional>
#include <string>

#include "base/format.h"
#include "base/try.h"

namespace db {
namespace {

constexpr std::string_view kDeleteTrash = "DELETE FROM documents WHERE deleted_at IS NOT NULL";
// The trashed notes are read once, as the JSON list of their rowids that
// every statement below takes as ?1: each then finds them by rowid rather
// than reading every note again.
constexpr std::string_view kTrashedRowids =
    "SELECT json_group_array(rowid) FROM documents WHERE deleted_at IS NOT NULL";
constexpr std::string_view kTrashed = "(SELECT id FROM documents WHERE rowid IN (SELECT value FROM json_each(?1)))";

// With the foreign keys on, SQLite looks up the rows that name a deleted
// note in each of the six tables that do, twice (the check and the
// cascade), and for each deleted block the blocks that name it as their
// parent, one row at a time: more work than the deletes themselves for a
// large trash. With them off, each table's rows go in one statement, and
// the file is left as the cascades leave it.
//
// The one constraint the cascades do not settle is a block's parent: a
// block of a note outside the trash whose parent block is in it makes the
// delete fail. That case is looked for first; when it is found nothing is
// deleted here, and the plain statement runs with the foreign keys on and
// fails as it always has. So does it after any failure here (a file without
// one of the tables, a write that failed), which then answers with the
// plain statement's own outcome.
//
// Answers the number of notes deleted, or none when that case was found.
StorageResult<std::optional<std::uint64_t>> delete_trash_by_table(Connection& conn) {
  static const std::string outside_child = ov::format(
      "SELECT 1 FROM blocks parent JOIN blocks child ON child.parent_id = parent.id "
      "WHERE parent.document_id IN {} AND child.document_id NOT IN {} LIMIT 1",
      kTrashed, kTrashed);
  static const std::string cascades[] = {
      ov::format("DELETE FROM blocks WHERE document_id IN {}", kTrashed),
      ov::format("DELETE FROM tasks WHERE document_id IN {}", kTrashed),
      ov::format("DELETE FROM links WHERE source_document_id IN {} OR target_document_id IN {}", kTrashed, kTrashed),
      ov::format("DELETE FROM document_versions WHERE document_id IN {}", kTrashed),
      ov::format("DELETE FROM wiki_link_keys WHERE source_document_id IN {}", kTrashed),
  };
  OV_TRY(auto transaction, Transaction::begin_immediate(conn));
  OV_TRY(const std::string rowids, conn.query_one(kTrashedRowids, {}, [](const Row& row) { return row.text(0); }));
  const Params trashed = {std::string_view(rowids)};
  OV_TRY(const auto crossing, conn.query_optional(outside_child, trashed, [](const Row& row) { return row.int64(0); }));
  if (crossing) return std::optional<std::uint64_t>();
  for (const std::string& cascade : cascades) OV_CHECK(conn.run(cascade, trashed));
  OV_TRY(const std::size_t deleted,
         conn.execute("DELETE FROM documents WHERE rowid IN (SELECT value FROM json_each(?1))", trashed));
  OV_CHECK(transaction.commit());
  return std::optional<std::uint64_t>(deleted);
}

}  // namespace

StorageResult<std::uint64_t> empty_trash_rows(Connection& conn) {
  OV_CHECK(conn.execute_batch("PRAGMA foreign_keys = OFF"));
  const auto deleted = delete_trash_by_table(conn);
  OV_CHECK(conn.execute_batch("PRAGMA foreign_keys = ON"));
  if (deleted && *deleted) return **deleted;
  OV_TRY(const std::size_t plain, conn.execute(kDeleteTrash));
  return static_cast<std::uint64_t>(plain);
}

}  // namespace db

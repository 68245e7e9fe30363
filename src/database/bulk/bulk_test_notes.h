// Test helpers for the bulk tests: the notes they work on and a dump of every
// note's row, to show that a failed call changed nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database.h"

namespace db::test_support {

inline constexpr const char* kBulkEarlier = "2026-01-01T00:00:00+00:00";

inline void run_bulk_sql(Database& database, const std::string& sql) {
  auto done = database.locked([&](Connection& conn) { return conn.execute_batch(sql); });
  ASSERT_TRUE(done) << done.error().text();
}

inline void add_bulk_note(Database& database, const std::string& id, const std::vector<std::string>& tags) {
  Document note;
  note.id = id;
  note.title = "Note " + id;
  note.tags = tags;
  note.created_at = note.updated_at = kBulkEarlier;
  ASSERT_TRUE(database.insert_document(note));
}

// Notes a (no tags), b (Work), c (home, work, home) and t (in the trash), and
// the folder f1.
inline void add_bulk_notes(Database& database) {
  add_bulk_note(database, "a", {});
  add_bulk_note(database, "b", {"Work"});
  add_bulk_note(database, "c", {"home", "work", "home"});
  add_bulk_note(database, "t", {});
  ASSERT_TRUE(database.trash_document("t"));
  run_bulk_sql(database,
               "UPDATE documents SET deleted_at = '2026-02-02T00:00:00+00:00', updated_at = "
               "'2026-02-02T00:00:00+00:00' WHERE id = 't'");
  run_bulk_sql(database,
               "INSERT INTO folders (id, name, created_at) VALUES ('f1', 'Folder', '2026-01-01T00:00:00+00:00')");
}

// Every note's row as text.
inline std::string bulk_snapshot(Database& database) {
  auto rows = database.locked([](Connection& conn) {
    return conn.query(
        "SELECT id || '|' || ifnull(folder_id, '-') || '|' || quote(tags) || '|' || updated_at || '|' || "
        "ifnull(deleted_at, '-') FROM documents ORDER BY id",
        {}, [](const Row& row) { return row.text(0); });
  });
  EXPECT_TRUE(rows);
  std::string out;
  if (!rows) return out;
  for (const auto& row : *rows) out += row + "\n";
  return out;
}

}  // namespace db::test_support

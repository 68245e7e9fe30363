// Test helpers for the bulk tests: the notes they work on and a dump of every
// note's row, to show that a failed call changed nothing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace db::test_support {

inline constexpr const char* kBulkEarlier = "2026-01-01T00:00:00+00:00";

// Notes a (no tags), b (Work), c (home, work, home) and t (in the trash), and
// the folder f1.
inline void add_bulk_notes(Database& database) {
  const std::pair<const char*, std::vector<std::string>> notes[] = {
      {"a", {}}, {"b", {"Work"}}, {"c", {"home", "work", "home"}}, {"t", {}}};
  for (const auto& [id, tags] : notes) {
    Document note = testing_support::note(id, std::string("Note ") + id, kBulkEarlier);
    note.tags = tags;
    ASSERT_TRUE(database.insert_document(note));
  }
  ASSERT_TRUE(database.trash_document("t"));
  testing_support::run_sql(database,
                           "UPDATE documents SET deleted_at = '2026-02-02T00:00:00+00:00', updated_at = "
                           "'2026-02-02T00:00:00+00:00' WHERE id = 't'");
  testing_support::run_sql(
      database, "INSERT INTO folders (id, name, created_at) VALUES ('f1', 'Folder', '2026-01-01T00:00:00+00:00')");
}

// Every note's row as text.
inline std::string bulk_snapshot(Database& database) {
  std::string out;
  for (const std::string& row : testing_support::texts(
           database,
           "SELECT id || '|' || ifnull(folder_id, '-') || '|' || quote(tags) || '|' || updated_at || '|' || "
           "ifnull(deleted_at, '-') FROM documents ORDER BY id")) {
    out += row + "\n";
  }
  return out;
}

}  // namespace db::test_support

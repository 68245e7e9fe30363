/*
 * Reads stored rows with direct SQL, so a test can check what an operation left in the tables.
 * link_targets and activity_rows pick out single columns, while dump flattens whole tables into
 * one string that can be compared before and after an operation.
 */
#include "testing/note_rows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "testing/sql.h"

namespace testing_support {

std::vector<std::string> link_targets(db::Database& database, std::string_view source_id) {
  // ORDER BY 1 sorts by the first selected column, the target id.
  return texts(database, "SELECT target_document_id FROM links WHERE source_document_id = ?1 ORDER BY 1", {source_id});
}

std::vector<std::pair<std::string, std::string>> activity_rows(db::Database& database) {
  auto rows = database.locked([&](db::Connection& conn) {
    return conn.query("SELECT day, document_id FROM writing_activity ORDER BY day, document_id", {},
                      [](const db::Row& row) -> db::StorageResult<std::pair<std::string, std::string>> {
                        auto day = row.text(0);
                        if (!day) return std::unexpected(day.error());
                        auto id = row.text(1);
                        if (!id) return std::unexpected(id.error());
                        return std::pair{*day, *id};
                      });
  });
  // A failed query marks the test as failed and yields an empty list, so the caller needs no error
  // path.
  EXPECT_TRUE(rows.has_value());
  return rows ? *rows : std::vector<std::pair<std::string, std::string>>{};
}

std::string dump(db::Database& database) {
  return database.locked([](db::Connection& conn) {
    std::string out;
    for (const char* table : {"documents", "blocks", "links", "document_versions"}) {
      // The heading is written for an empty table too, so it is clear which table a row belongs
      // to.
      out.append("[").append(table).append("]\n");
      sqlite3_stmt* stmt = nullptr;
      // A table name cannot be a bound parameter, hence the joined text; the names come from the
      // fixed list above.
      const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY rowid";
      sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &stmt, nullptr);
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
          // The pointer lasts only until the next step or finalize, so the text is copied at once.
          // A row of 7 and a null becomes "7|NULL|".
          const auto* value = sqlite3_column_text(stmt, i);
          out.append(value ? reinterpret_cast<const char*>(value) : "NULL").append("|");
        }
        out.append("\n");
      }
      sqlite3_finalize(stmt);
    }
    return out;
  });
}

}  // namespace testing_support

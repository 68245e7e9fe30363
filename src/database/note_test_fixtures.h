// Test fixtures for the note upkeep tests: notes and blocks stored in one
// line, the link and activity rows read back, and failures injected with
// triggers (a real database refusing a write, not a mock).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "text/clock.h"
#include "text/uuid.h"

namespace note_fixtures {

inline std::string add_note(db::Database& database, std::string title, std::vector<std::string> aliases = {},
                            std::optional<std::string> folder_id = std::nullopt) {
  db::Document note;
  note.id = text::new_uuid();
  note.title = std::move(title);
  note.aliases = std::move(aliases);
  note.folder_id = std::move(folder_id);
  note.created_at = "2026-01-01T00:00:00+00:00";
  note.updated_at = note.created_at;
  auto inserted = database.insert_document(note);
  EXPECT_TRUE(inserted.has_value()) << inserted.error().message;
  return note.id;
}

inline std::string add_block(db::Database& database, std::string_view document_id, std::string content,
                             std::int32_t position = 0) {
  db::Block block;
  block.id = text::new_uuid();
  block.document_id = std::string(document_id);
  block.block_type = "text";
  block.content = std::move(content);
  block.position = position;
  auto inserted = database.insert_block(block);
  EXPECT_TRUE(inserted.has_value()) << inserted.error().message;
  return block.id;
}

inline void run_sql(db::Database& database, std::string_view sql) {
  auto done = database.locked([&](db::Connection& conn) { return conn.execute_batch(sql); });
  ASSERT_TRUE(done.has_value()) << done.error().message;
}

inline void trash(db::Database& database, std::string_view id) { ASSERT_TRUE(database.trash_document(id)); }

// The targets of a note's outgoing rows, sorted.
inline std::vector<std::string> link_targets(db::Database& database, std::string_view source_id) {
  auto rows = database.locked([&](db::Connection& conn) {
    return conn.query("SELECT target_document_id FROM links WHERE source_document_id = ?1 ORDER BY 1",
                      {source_id}, [](const db::Row& row) { return row.text(0); });
  });
  EXPECT_TRUE(rows.has_value());
  return rows ? *rows : std::vector<std::string>{};
}

inline std::size_t count_rows(db::Database& database, std::string_view table_query) {
  auto n = database.locked([&](db::Connection& conn) {
    return conn.query_one(table_query, {}, [](const db::Row& row) { return row.int64(0); });
  });
  EXPECT_TRUE(n.has_value());
  return n ? static_cast<std::size_t>(*n) : 0;
}

// (day, note id) rows of writing activity, in order.
inline std::vector<std::pair<std::string, std::string>> activity_rows(db::Database& database) {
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
  EXPECT_TRUE(rows.has_value());
  return rows ? *rows : std::vector<std::pair<std::string, std::string>>{};
}

// Makes every INSERT (or UPDATE) on `table` that satisfies `when` fail with
// the message "injected failure".
inline void fail_writes(db::Database& database, std::string_view table, std::string_view event = "INSERT",
                        std::string_view when = "1") {
  run_sql(database, std::string("CREATE TRIGGER injected_") + std::string(event) + "_" + std::string(table) +
                        " BEFORE " + std::string(event) + " ON " + std::string(table) + " WHEN " +
                        std::string(when) + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
}

// The error text of a result, or "<succeeded>": safe to compare in any case.
template <class T>
std::string error_of(const ov::Outcome<T>& result) {
  return result ? std::string("<succeeded>") : result.error();
}
template <class T>
std::string error_of(const db::StorageResult<T>& result) {
  return result ? std::string("<succeeded>") : result.error().message;
}

// A fixed instant for the clock seams of the tests.
inline text::TimePoint instant(std::string_view rfc3339) {
  auto t = text::parse_rfc3339(rfc3339);
  EXPECT_TRUE(t.has_value()) << rfc3339;
  return t.value_or(text::TimePoint{});
}

}  // namespace note_fixtures

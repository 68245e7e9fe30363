/*
 * Runs SQL for tests while holding the database through locked, and reports a failed statement as
 * a test failure with its message and text. A failure does not stop the calling test: run_sql
 * returns early, and the query helpers return a fallback value.
 */
#include "testing/sql.h"

#include <gtest/gtest.h>

namespace testing_support {

void run_sql(db::Database& database, std::string_view sql) {
  auto done = database.locked([&](db::Connection& conn) { return conn.execute_batch(sql); });
  ASSERT_TRUE(done.has_value()) << done.error().message << "\n" << sql;
}

void run_sql(db::Database& database, std::string_view sql, const db::Params& params) {
  auto done = database.locked([&](db::Connection& conn) { return conn.run(sql, params); });
  ASSERT_TRUE(done.has_value()) << done.error().message << "\n" << sql;
}

std::int64_t count(db::Database& database, std::string_view sql, const db::Params& params) {
  auto n = database.locked([&](db::Connection& conn) {
    return conn.query_one(sql, params, [](const db::Row& row) { return row.int64(0); });
  });
  EXPECT_TRUE(n.has_value()) << n.error().message << "\n" << sql;
  // After a failure the result is -1, which no COUNT yields.
  return n.value_or(-1);
}

std::vector<std::string> texts(db::Database& database, std::string_view sql, const db::Params& params) {
  auto rows = database.locked(
      [&](db::Connection& conn) { return conn.query(sql, params, [](const db::Row& row) { return row.text(0); }); });
  EXPECT_TRUE(rows.has_value()) << rows.error().message << "\n" << sql;
  // A failed query gives the same empty list as one without rows; only the recorded failure tells
  // them apart.
  return rows.value_or(std::vector<std::string>{});
}

}  // namespace testing_support

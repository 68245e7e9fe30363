/*
 * Injects write failures with SQL triggers, built as text and run against the given database.
 * There are two independent schemes: a single trigger on one table with a condition, or a set of
 * triggers over the tables that share one row in injected_steps holding the running count and the
 * number that must fail. The counting functions work on that row, so `count_writes` has to run
 * before the other two.
 */
#include "testing/failing_writes.h"

#include <algorithm>
#include <string>

#include "testing/sql.h"

namespace testing_support {

void fail_writes(db::Database& database, std::string_view table, std::string_view event, std::string_view when,
                 std::string_view message) {
  std::string name = "injected_" + std::string(event) + "_" + std::string(table);
  // An event such as "UPDATE OF title" on notes becomes injected_UPDATE_OF_title_notes, a name
  // that needs no quoting.
  std::ranges::replace(name, ' ', '_');
  run_sql(database, "CREATE TRIGGER " + name + " BEFORE " + std::string(event) + " ON " + std::string(table) +
                        " WHEN " + std::string(when) + " BEGIN SELECT RAISE(ABORT, '" + std::string(message) +
                        "'); END;");
}

void count_writes(db::Database& database, std::int64_t failing) {
  // Listed before injected_steps is created, so that table gets no trigger and its own updates are
  // not counted.
  const auto tables = texts(database,
                            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                            "ORDER BY name");
  run_sql(database, "CREATE TABLE injected_steps (counted INTEGER NOT NULL, failing INTEGER NOT NULL)");
  run_sql(database, "INSERT INTO injected_steps VALUES (0, ?1)", {failing});
  for (const auto& table : tables) {
    for (std::string_view event : {"INSERT", "UPDATE", "DELETE"}) {
      // The count is raised before it is compared, so it is at least 1 at the comparison and a
      // `failing` of 0 matches nothing.
      run_sql(database, "CREATE TRIGGER injected_step_" + std::string(event) + "_" + table + " BEFORE " +
                            std::string(event) + " ON \"" + table +
                            "\" BEGIN UPDATE injected_steps SET counted = counted + 1; "
                            "SELECT RAISE(ABORT, 'injected failure') FROM injected_steps WHERE counted = failing; "
                            "END;");
    }
  }
}

void fail_counted_write(db::Database& database, std::int64_t failing) {
  // The count restarts as well, so 1 means the next row write.
  run_sql(database, "UPDATE injected_steps SET counted = 0, failing = ?1", {failing});
}

std::int64_t writes_counted(db::Database& database) { return count(database, "SELECT counted FROM injected_steps"); }

}  // namespace testing_support

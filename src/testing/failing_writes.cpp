#include "testing/failing_writes.h"

#include <algorithm>
#include <string>

#include "testing/sql.h"

namespace testing_support {

void fail_writes(db::Database& database, std::string_view table, std::string_view event, std::string_view when,
                 std::string_view message) {
  std::string name = "injected_" + std::string(event) + "_" + std::string(table);
  std::ranges::replace(name, ' ', '_');
  run_sql(database, "CREATE TRIGGER " + name + " BEFORE " + std::string(event) + " ON " + std::string(table) +
                        " WHEN " + std::string(when) + " BEGIN SELECT RAISE(ABORT, '" + std::string(message) +
                        "'); END;");
}

}  // namespace testing_support

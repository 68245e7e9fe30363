/*
 * Builds one SELECT per table that joins the quoted columns into a single text, so a database
 * becomes a map of sorted strings.
 */
#include "testing/database_contents.h"

#include <algorithm>

#include "testing/sql.h"

namespace testing_support {

DatabaseContents database_contents(db::Database& database) {
  DatabaseContents contents;
  const auto tables = texts(database,
                            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                            "AND name <> 'injected_steps' ORDER BY name");
  for (const auto& table : tables) {
    // The empty literal lets each column append alike: columns a and b give '' || '|' ||
    // quote("a") || '|' || quote("b").
    std::string row = "''";
    for (const auto& column : texts(database, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", {table})) {
      row += " || '|' || quote(\"" + column + "\")";
    }
    auto rows = texts(database, "SELECT " + row + " FROM \"" + table + "\"");
    // The SELECT asks for no order, so sorting keeps two equal tables equal.
    std::ranges::sort(rows);
    contents[table] = std::move(rows);
  }
  return contents;
}

}  // namespace testing_support

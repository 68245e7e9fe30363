// The statement helper over a real database: a text given to run, execute
// or query is one statement, and a second one is refused before anything runs.
#include "database/connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace db {
namespace {

using testing_support::FreshDatabase;
using testing_support::texts;

std::vector<std::string> setting_keys(Database& database) {
  return texts(database, "SELECT key FROM app_settings ORDER BY key");
}

TEST(OneStatement, ASecondStatementIsRefusedAndNothingRuns) {
  struct Case {
    const char* sql;
    const char* second;  // as the refusal names it
  };
  const Case cases[] = {
      {"INSERT INTO app_settings (key, value) VALUES (?1, 'x'); "
       "INSERT INTO app_settings (key, value) VALUES ('second', 'y')",
       "INSERT INTO app_settings (key, value) VALUES ('second', 'y')"},
      // Only the second statement is named, not what follows it.
      {"INSERT INTO app_settings (key, value) VALUES (?1, 'x');DELETE FROM app_settings; SELECT 1",
       "DELETE FROM app_settings"},
      // One that would not prepare on its own is a second statement too.
      {"INSERT INTO app_settings (key, value) VALUES (?1, 'x'); not sql at all ", "not sql at all"},
      // A text that begins with an empty statement: the first is the insert.
      {"; INSERT INTO app_settings (key, value) VALUES (?1, 'x'); DELETE FROM app_settings",
       "DELETE FROM app_settings"},
  };
  FreshDatabase f;
  for (const Case& c : cases) {
    auto ran = f->locked([&](Connection& conn) { return conn.run(c.sql, {"first"}); });
    ASSERT_FALSE(ran) << c.sql;
    EXPECT_EQ(ran.error().message, std::string("a second statement follows the first: ") + c.second) << c.sql;
    auto counted = f->locked([&](Connection& conn) { return conn.execute(c.sql, {"first"}); });
    ASSERT_FALSE(counted) << c.sql;
    EXPECT_EQ(counted.error().message, ran.error().message);
    EXPECT_TRUE(setting_keys(*f).empty()) << c.sql;
  }
  auto read = f->locked([](Connection& conn) {
    return conn.query("SELECT key FROM app_settings; DELETE FROM app_settings", {},
                      [](const Row& row) { return row.text(0); });
  });
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, "a second statement follows the first: DELETE FROM app_settings");
}

TEST(OneStatement, WhiteSpaceCommentsAndSemicolonsAfterItAreNoStatement) {
  FreshDatabase f;
  const char* texts_of_one[] = {
      "INSERT INTO app_settings (key, value) VALUES (?1, 'x')",
      "INSERT INTO app_settings (key, value) VALUES (?1, 'x');",
      "INSERT INTO app_settings (key, value) VALUES (?1, 'x'); \n\t ;; -- done\n /* really */ ",
  };
  int n = 0;
  for (const char* sql : texts_of_one) {
    const std::string key = "k" + std::to_string(n++);
    auto ran = f->locked([&](Connection& conn) { return conn.run(sql, {key}); });
    EXPECT_TRUE(ran) << sql << ": " << ran.error().message;
  }
  EXPECT_EQ(setting_keys(*f), (std::vector<std::string>{"k0", "k1", "k2"}));
  // A text of no statement at all still runs nothing and succeeds.
  EXPECT_TRUE(f->locked([](Connection& conn) { return conn.run(" -- nothing\n"); }));
}

}  // namespace
}  // namespace db

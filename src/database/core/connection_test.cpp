// The statement helper over a real database: a text given to run, execute
// or query is one statement, and a second one is refused before anything runs;
// statements kept between calls answer as fresh ones would.
#include "database/core/connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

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

// The statements of the connection that are stepped and not yet reset.
int busy_statements(Connection& conn) {
  int busy = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(conn.handle(), nullptr); s; s = sqlite3_next_stmt(conn.handle(), s)) {
    busy += sqlite3_stmt_busy(s) != 0;
  }
  return busy;
}

TEST(KeptStatements, AKeptStatementHoldsNoValueOfTheCallBefore) {
  FreshDatabase f;
  const auto nulls = [&](std::initializer_list<Param> params) {
    return f->locked([&](Connection& conn) {
      return conn.query_one("SELECT (?1 IS NULL) + 2 * (?2 IS NULL)", params,
                            [](const Row& row) { return row.int64(0); });
    });
  };
  EXPECT_EQ(nulls({std::int64_t{1}, "two"}), 0);
  // The same text with one value less: the second is unbound again.
  EXPECT_EQ(nulls({std::int64_t{1}}), 2);
  EXPECT_EQ(nulls({}), 3);
}

TEST(KeptStatements, NoStatementStaysOpenAfterACallThatStoppedEarly) {
  FreshDatabase f;
  for (const char* key : {"a", "b", "c"}) {
    ASSERT_TRUE(f->locked(
        [&](Connection& conn) { return conn.run("INSERT INTO app_settings (key, value) VALUES (?1, 'x')", {key}); }));
  }
  auto first = f->locked([](Connection& conn) {
    return conn.query_optional("SELECT key FROM app_settings ORDER BY key", {},
                               [](const Row& row) { return row.text(0); });
  });
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, "a");
  EXPECT_EQ(f->locked([](Connection& conn) { return busy_statements(conn); }), 0);
  // Kept and reset, it answers from the first row again.
  EXPECT_EQ(texts(*f, "SELECT key FROM app_settings ORDER BY key"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(KeptStatements, ATextRunInsideItsOwnRowsGetsAStatementOfItsOwn) {
  FreshDatabase f;
  for (const char* key : {"a", "b"}) {
    ASSERT_TRUE(f->locked(
        [&](Connection& conn) { return conn.run("INSERT INTO app_settings (key, value) VALUES (?1, 'x')", {key}); }));
  }
  constexpr std::string_view kKeys = "SELECT key FROM app_settings WHERE key >= ?1 ORDER BY key";
  std::vector<std::string> pairs;
  auto walked = f->locked([&](Connection& conn) {
    return conn.each_row(kKeys, {""}, [&](const Row& row) -> StorageResult<void> {
      auto key = row.text(0);
      if (!key) return std::unexpected(key.error());
      auto later = conn.query(kKeys, {std::string_view(*key)}, [](const Row& r) { return r.text(0); });
      if (!later) return std::unexpected(later.error());
      for (const std::string& k : *later) pairs.push_back(*key + k);
      return {};
    });
  });
  ASSERT_TRUE(walked) << walked.error().message;
  EXPECT_EQ(pairs, (std::vector<std::string>{"aa", "ab", "bb"}));
}

TEST(KeptStatements, AKeptStatementFollowsAChangedTable) {
  FreshDatabase f;
  constexpr std::string_view kAll = "SELECT * FROM app_settings WHERE key = 'k'";
  const auto last_column = [&](int index) {
    return f->locked(
        [&](Connection& conn) { return conn.query_one(kAll, {}, [&](const Row& row) { return row.text(index); }); });
  };
  ASSERT_TRUE(
      f->locked([](Connection& conn) { return conn.run("INSERT INTO app_settings (key, value) VALUES ('k', 'v')"); }));
  EXPECT_EQ(last_column(1), "v");
  ASSERT_TRUE(f->locked([](Connection& conn) { return conn.run("ALTER TABLE app_settings ADD COLUMN extra TEXT"); }));
  ASSERT_TRUE(f->locked([](Connection& conn) { return conn.run("UPDATE app_settings SET extra = 'e'"); }));
  EXPECT_EQ(last_column(2), "e");
}

}  // namespace
}  // namespace db

// The functions of our own, called through statements on a real database.
#include "database/core/sql_functions.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace db {
namespace {

using namespace std::string_literals;

TEST(ContainsFolded, AnswersAsInstrOfTheLowerCasedTexts) {
  testing_support::FreshDatabase f;
  const struct {
    std::string text;
    std::string needle;
    std::int64_t found;
  } cases[] = {
      {"see Alpha notes", "alpha", 1},
      {"see ALPHA", "AlPhA", 1},
      {"alpha", "alphabet", 0},
      {"", "", 1},
      {"abc", "", 1},
      {"", "a", 0},
      {"aaab", "aab", 1},
      {"aAaB", "AAB", 1},
      {"xyz", "xy z", 0},
      // Letters beyond A to Z are not folded.
      {"dear émile", "Émile", 0},
      {"dear Émile", "Émile", 1},
      {"ÉMILE", "émile", 0},
      // The whole text counts, a NUL byte too.
      {"a\0see Alpha"s, "alpha", 1},
      {"a\0b"s, "\0B"s, 1},
      {"[[Alpha]] x", "[alpha]", 1},
      {"tail end", "END", 1},
      {"tail en", "END", 0},
  };
  for (const auto& c : cases) {
    const db::Params params = {std::string_view(c.text), std::string_view(c.needle)};
    EXPECT_EQ(testing_support::count(*f, "SELECT contains_folded(?1, ?2)", params), c.found)
        << c.text << " / " << c.needle;
    EXPECT_EQ(testing_support::count(*f, "SELECT instr(lower(?1), lower(?2)) > 0", params), c.found)
        << c.text << " / " << c.needle;
  }
  EXPECT_EQ(
      testing_support::count(*f, "SELECT contains_folded(NULL, 'a') IS NULL AND contains_folded('a', NULL) IS NULL"),
      1);
}

}  // namespace
}  // namespace db

// The rule that sends a query the blocks statement would take differently
// the plain way, and the answers of the queries it sends there.
#include "search/like_patterns.h"

#include <gtest/gtest.h>

#include "search/note_search.h"
#include "search/search_query.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"

namespace search {
namespace {

using testing_support::FreshDatabase;

TEST(LikeStatementTakesWords, LeavesQueriesTheStatementWouldTakeDifferentlyToThePlainSearch) {
  FreshDatabase f;
  f->locked([](db::Connection& conn) {
    EXPECT_TRUE(like_statement_takes_words(conn, parse_search_query("plan 100%").words));
    EXPECT_FALSE(like_statement_takes_words(conn, parse_search_query(std::string("a\0b", 3)).words));
    // Parsing bounds a query's words and their length, so the statement's own
    // limits are reached only by words given directly.
    EXPECT_TRUE(like_statement_takes_words(conn, {std::string(49998, 'x')}));
    EXPECT_FALSE(like_statement_takes_words(conn, {std::string(49999, 'x')}));
    EXPECT_FALSE(like_statement_takes_words(conn, {std::string(49990, 'x') + "%%%%%"}));
    std::vector<std::string> many;
    for (int i = 0; i < 101; ++i) many.push_back("w" + std::to_string(i));
    EXPECT_FALSE(like_statement_takes_words(conn, many));
    // A word is looked up in lower-cased text: one that lower-casing would
    // change (parsing never gives one) is not.
    EXPECT_FALSE(like_statement_takes_words(conn, {"\u00C9cole"}));
    EXPECT_TRUE(like_statement_takes_words(conn, {"\u00E9cole"}));
    return 0;
  });
}

TEST(LikeStatementTakesWords, QueriesLeftToThePlainSearchStillAnswer) {
  FreshDatabase f;
  ASSERT_TRUE(f->insert_document(testing_support::note("a", "Note", "2026-01-01T00:00:00Z")));
  ASSERT_TRUE(f->insert_block(testing_support::block("b", "a", "w5 w77", 0)));
  std::string many;
  for (int i = 0; i < 101; ++i) many += "w" + std::to_string(i) + " ";
  auto found = search_notes(*f, many);
  ASSERT_TRUE(found) << found.error().text();
  EXPECT_TRUE(found->empty());  // not every word occurs
  // A word past the length a search reads is cut, not refused.
  auto long_word = search_notes(*f, std::string(50000, 'x'));
  ASSERT_TRUE(long_word) << long_word.error().text();
  EXPECT_TRUE(long_word->empty());
}

}  // namespace
}  // namespace search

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
  EXPECT_TRUE(like_statement_takes_words(parse_search_query("plan 100%").words));
  EXPECT_FALSE(like_statement_takes_words(parse_search_query(std::string("a\0b", 3)).words));
  // A word of any length: the statement looks for its first characters and
  // the blocks it answers are tested for the word whole.
  EXPECT_TRUE(like_statement_takes_words({std::string(49999, 'x')}));
  EXPECT_TRUE(like_statement_takes_words({std::string(70000, '%')}));
  std::vector<std::string> many;
  for (int i = 0; i < 101; ++i) many.push_back("w" + std::to_string(i));
  EXPECT_FALSE(like_statement_takes_words(many));
  // A word is looked up in lower-cased text: one that lower-casing would
  // change (parsing never gives one) is not.
  EXPECT_FALSE(like_statement_takes_words({"\u00C9cole"}));
  EXPECT_TRUE(like_statement_takes_words({"\u00E9cole"}));
}

TEST(LikeHolds, AnswersAsTheStoresLikeOfTheEscapedWord) {
  // Each text and word beside the store's own LIKE: ASCII letters in either
  // case, other letters exactly, "%", "_" and backslashes literally, texts
  // read up to a NUL, and bytes that are not UTF-8 decoded as the store
  // decodes them.
  FreshDatabase f;
  const std::vector<std::string> texts = {"",
                                          "plan",
                                          "Big PLAN here",
                                          "100% sure",
                                          "snake_case",
                                          "a\\b",
                                          "\u00C9COLE \u00E9cole",
                                          "\u212Aelvin",
                                          std::string("before\0after", 12),
                                          "x\xC3(y",
                                          "\xFF\xFE"
                                          "ab",
                                          "\xC3\xA9\xA9t\xE9",
                                          "\xED\xA0\x80z",
                                          "\xF8\x88\x80\x80\x80q",
                                          "\xC0\x80n",
                                          "\x80\x80",
                                          "aaaaab",
                                          "abababc"};
  const std::vector<std::string> words = {"plan",
                                          "big plan",
                                          "100%",
                                          "0%",
                                          "e_c",
                                          "ec",
                                          "a\\b",
                                          "\u00E9cole",
                                          "\u00C9cole",
                                          "kelvin",
                                          "after",
                                          "before",
                                          "\xC3(",
                                          "(",
                                          "\xFF",
                                          "\xEF\xBF\xBD"
                                          "ab",
                                          "\xE9t",
                                          "\xA9t",
                                          "\xEF\xBF\xBDz",
                                          "q",
                                          "\xC0\x80",
                                          "\x80",
                                          "aaaab",
                                          "ababc",
                                          "abc",
                                          "",
                                          "zzz"};
  for (const std::string& text : texts) {
    for (const std::string& word : words) {
      const auto store = f->locked([&](db::Connection& conn) {
        return conn.query_one("SELECT ?1 LIKE ?2 ESCAPE '\\'",
                              {std::string_view(text), std::string_view("%" + escape_like(word) + "%")},
                              [](const db::Row& row) { return row.int64(0); });
      });
      ASSERT_TRUE(store) << store.error().text();
      EXPECT_EQ(like_holds(text, word), *store == 1)
          << testing::PrintToString(text) << " holds " << testing::PrintToString(word);
    }
  }
}

TEST(BlocksHoldingWords, LooksForTheFirstCharactersOfALongWordAndTestsItWhole) {
  const std::string word(150, 'q');
  const BlocksHoldingWords blocks("1", {"short", word}, 1);
  EXPECT_EQ(blocks.patterns(),
            (std::vector<std::string>{"%short%", "%" + std::string(kMostLikePatternChars, 'q') + "%"}));
  EXPECT_TRUE(blocks.picks("a SHORT one"));
  EXPECT_TRUE(blocks.picks("x" + std::string(150, 'Q')));
  EXPECT_FALSE(blocks.picks(std::string(149, 'q')));
  const BlocksHoldingWords uncut("1", {"short"}, 1);
  EXPECT_TRUE(uncut.picks("anything the statement answered"));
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
  // A word past the store's limit on patterns is searched whole.
  auto long_word = search_notes(*f, std::string(50000, 'x'));
  ASSERT_TRUE(long_word) << long_word.error().text();
  EXPECT_TRUE(long_word->empty());
}

}  // namespace
}  // namespace search

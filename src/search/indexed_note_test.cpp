// The index decides which blocks make a body on their lower-cased text; it
// must decide exactly as the store's LIKE does on the text as stored.
#include "search/indexed_note.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "search/like_patterns.h"
#include "testing/fresh_database.h"
#include "text/lower_case.h"

namespace search {
namespace {

TEST(IndexedNote, FindsAWordInABlockExactlyWhereTheStoresLikeDoes) {
  const std::vector<std::string> blocks = {
      "Plain ASCII Text",
      "\u212Aelvin only",              // the Kelvin sign lower-cases to k
      "\u212Aelvin then kelvin",       // both ways in one block
      "\u00C9COLE only",               // É: the LIKE form keeps it
      "\u00C9COLE or \u00E9cole",
      "\u0130stanbul",                 // İ lower-cases to i and a dot above
      "\u03A3\u039F\u03A6\u0399\u0391\u03A3 \u03C3\u03BF\u03C6\u03B9\u03B1\u03C2",  // ΣΟΦΙΑΣ σοφιας
      std::string("before a NUL\0hidden after", 25),
      "Stra\u00DFe STRASSE",
      "",
  };
  const std::vector<std::string> words = {
      "kelvin", "elvin",  "\u00E9cole", "cole",   "istanbul", "i\u0307stanbul", "stanbul", "\u03C3\u03BF\u03C6\u03B9\u03B1\u03C2",
      "\u03C3\u03BF\u03C6\u03B9\u03B1", "\u03B1\u03C2 \u03C3", "hidden", "nul",  "before a", "stra\u00DFe", "strasse",
      "ascii t", "\u00E9", "o",  "",
  };
  db::Document note;
  note.title = "Title";
  const auto indexed = IndexedNote::make(1, note, "", blocks, 0);
  ASSERT_TRUE(indexed);
  ASSERT_EQ(indexed->block_count(), blocks.size());

  testing_support::FreshDatabase f;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    EXPECT_EQ(indexed->block(b), text::lower_case(blocks[b])) << testing::PrintToString(blocks[b]);
    for (const std::string& word : words) {
      const std::string pattern = like_patterns_for_terms({word}).front();
      const auto like = f->locked([&](db::Connection& conn) {
        return conn.query_one("SELECT ?1 LIKE ?2 ESCAPE '\\'", {std::string_view(blocks[b]), std::string_view(pattern)},
                              [](const db::Row& row) { return row.flag(0); });
      });
      ASSERT_TRUE(like) << like.error().text();
      EXPECT_EQ(indexed->block_like_holds(b, word), *like)
          << testing::PrintToString(blocks[b]) << " / " << testing::PrintToString(word);
    }
  }
}

}  // namespace
}  // namespace search

#include "database/match_snippet.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace db {
namespace {

TEST(FindIgnoringCase, EachCharacterByItsOwnLowerCaseMapping) {
  struct Case {
    std::string text, needle;
    std::optional<std::size_t> at;
  };
  const Case cases[] = {
      {"see ALPHA notes", "alpha", 4},
      {"see alpha and Alpha", "ALPHA", 4},
      {"ÉCOLE", "école", 0},
      {"x ΟΔΟΣ", "οδοσ", 2},                   // the capital sigma maps to σ on its own
      {"İstanbul", "istanbul", std::nullopt},  // İ maps to two characters
      {"STRASSE", "straße", std::nullopt},
      {"ab", "abc", std::nullopt},
      {"abc", "", std::nullopt},
      {"", "a", std::nullopt},
      {"ééa", "A", 2},                  // positions count characters
      {"Über ÀB cD done", "àb CD", 5},  // letters in and beyond ASCII side by side
      {"ÀBC", "abc", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(find_ignoring_case(c.text, c.needle), c.at) << c.text << " / " << c.needle;
  EXPECT_EQ(find_ignoring_case("alpha alpha", "alpha", 1), 6u);
}

std::string letters(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 10));
  return s;
}

TEST(MakeMatchSnippet, ShortTextsWhole) {
  const std::string exact = letters(140);
  EXPECT_EQ(make_match_snippet(exact, "zzz"), exact);
  EXPECT_EQ(make_match_snippet("  tabs\tand\nlines   here ", "x"), "tabs and lines here");
  EXPECT_EQ(make_match_snippet(" \n ", "x"), "");
}

TEST(MakeMatchSnippet, WindowOf140AroundTheNeedle) {
  std::string text = letters(141);
  text.replace(100, 3, "XYZ");
  EXPECT_EQ(make_match_snippet(text, "xyz"), "\u2026" + text.substr(1, 140));  // start lowered to n - 140

  text = letters(400);
  text.replace(10, 3, "XYZ");
  EXPECT_EQ(make_match_snippet(text, "xyz"), text.substr(0, 140) + "\u2026");

  text = letters(400);
  text.replace(200, 3, "XYZ");
  EXPECT_EQ(make_match_snippet(text, "xyz"), "\u2026" + text.substr(154, 140) + "\u2026");

  // No match: from the start.
  EXPECT_EQ(make_match_snippet(letters(400), "xyz"), letters(140) + "\u2026");
}

TEST(MakeMatchSnippet, CountsCharactersAndTrimsTheWindow) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "é";
  text += " target ";
  for (int i = 0; i < 100; ++i) text += "ü";
  const std::string got = make_match_snippet(text, "TARGET");
  EXPECT_EQ(text::count_scalars(got), 142u);
  // A window that begins at a blank keeps it after the mark; one that ends
  // at the text's end is trimmed there.
  std::string spaced = letters(50) + " " + letters(150);
  EXPECT_EQ(make_match_snippet(spaced, letters(3) + "x"), spaced.substr(0, 140) + "\u2026");
}

}  // namespace
}  // namespace db

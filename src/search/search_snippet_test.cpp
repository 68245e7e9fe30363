#include "search/search_snippet.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace search {
namespace {

// Letters a to j over and over: no white space, one byte per character, and
// never the words the tests look for.
std::string positions(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 10));
  return s;
}

std::string snippet(std::string_view text, std::vector<std::string> words) {
  return make_search_snippet(text, words, SEARCH_SNIPPET_CHARS);
}

TEST(MakeSearchSnippet, WindowOpensSixtyBeforeTheHit) {
  std::string body = positions(300);
  body.replace(200, 3, "XYZ");
  const std::string got = snippet(body, {"xyz"});
  EXPECT_EQ(got, "\u2026" + body.substr(140));  // characters 140 to 299, no closing mark
}

TEST(MakeSearchSnippet, EdgesOfTheWindow) {
  std::string body = positions(400);
  body.replace(60, 3, "XYZ");
  EXPECT_EQ(snippet(body, {"xyz"}), body.substr(0, 180) + "\u2026");
  body = positions(400);
  body.replace(61, 3, "XYZ");
  EXPECT_EQ(snippet(body, {"xyz"}), "\u2026" + body.substr(1, 180) + "\u2026");
  // A short text whose hit lies in its first 60 characters is shown whole.
  EXPECT_EQ(snippet("a short note about plans", {"plans"}), "a short note about plans");
}

TEST(MakeSearchSnippet, NoHitOrNoWordsStartsAtTheBeginning) {
  const std::string title = positions(200);
  EXPECT_EQ(snippet(title, {}), title.substr(0, 180) + "\u2026");
  EXPECT_EQ(snippet(title, {"nowhere"}), title.substr(0, 180) + "\u2026");
  EXPECT_EQ(snippet("", {"x"}), "");
  EXPECT_EQ(snippet(" \n\t ", {"x"}), "");
}

TEST(MakeSearchSnippet, WhiteSpaceIsCollapsedAndTheEarliestWordWins) {
  EXPECT_EQ(snippet("  one\n\ntwo\tthree  ", {"three"}), "one two three");
  std::string body = positions(100) + " late " + positions(50) + " early";
  body.replace(70, 5, "EARLY");
  // "early" occurs at 70, "late" at 101: the window starts at 10.
  EXPECT_EQ(snippet(body, {"late", "early"}), "\u2026" + body.substr(10));
}

TEST(MakeSearchSnippet, CountsCharactersNotBytes) {
  std::string body;
  for (int i = 0; i < 100; ++i) body += "é";
  body += "target";
  for (int i = 0; i < 200; ++i) body += "ü";
  const std::string got = snippet(body, {"target"});
  EXPECT_EQ(text::count_scalars(got), 182u);  // two marks around 180 characters
  EXPECT_TRUE(got.starts_with("\u2026" + std::string(text::take_scalars(body.substr(40 * 2), 1))));
}

TEST(MakeSearchSnippet, LengthChangingLowerCaseStaysInsideTheText) {
  // "İ" lower-cases to two characters; the hit maps back into the original.
  std::string body;
  for (int i = 0; i < 100; ++i) body += "İ";
  body += " word";
  const std::string got = snippet(body, {"word"});
  EXPECT_TRUE(got.ends_with("İ word")) << got;
  EXPECT_TRUE(got.starts_with("\u2026"));
  EXPECT_EQ(text::count_scalars(got), 1u + 64u);  // from 60 before "word" (at 101) to the end
}

}  // namespace
}  // namespace search

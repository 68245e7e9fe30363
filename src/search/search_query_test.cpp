/*
 * Checks the parser through its public function only, by comparing whole SearchQuery values. A
 * table pairs each line with the query it must give, and small helpers build the long lines and
 * the expected queries. Because the comparison covers every field, a row also proves that nothing
 * else was set. A separate test covers empty(), which the table does not reach.
 */
#include "search/search_query.h"

#include <gtest/gtest.h>

namespace search {
namespace {

// Expected query for lines that hold only words. The vectors are compared in order and with
// duplicates, so "a a A" must give three entries.
SearchQuery words(std::vector<std::string> w, std::vector<std::string> excluded = {}) {
  SearchQuery q;
  q.words = std::move(w);
  q.excluded_words = std::move(excluded);
  return q;
}

// "w0 w1 ... w<n-1>" and its words.
std::string numbered_line(int n) {
  std::string line;
  for (int i = 0; i < n; ++i) line += (i ? " w" : "w") + std::to_string(i);
  return line;
}
// Has to spell the words as numbered_line does. Passing a smaller n here than there expresses the
// limit: a line of 1000 words is expected to give numbered_words(100).
std::vector<std::string> numbered_words(int n) {
  std::vector<std::string> w;
  for (int i = 0; i < n; ++i) w.push_back("w" + std::to_string(i));
  return w;
}
std::string times(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

struct ParseCase {
  std::string line;
  SearchQuery expected;
};

class ParseSearchQuery : public ::testing::TestWithParam<ParseCase> {};

// Runs once for each row; the line is printed on failure, since the generated test name does not
// show it.
TEST_P(ParseSearchQuery, Parses) {
  EXPECT_EQ(parse_search_query(GetParam().line), GetParam().expected) << "line: " << GetParam().line;
}

// Starts from a default query and lets the callable set the fields that should differ, so a row
// names only what its line changes.
SearchQuery with(auto change) {
  SearchQuery q;
  change(q);
  return q;
}

// An expected {} is a default query, meaning the whole line was dropped. Three bare quotes give
// that because they add no characters and so no token. For "- foo" in quotes the token keeps its
// inner space, the minus is removed and " foo" is excluded with the space still in front.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseSearchQuery,
    ::testing::Values(
        // Nothing to search for.
        ParseCase{"", {}}, ParseCase{" \t\n ", {}}, ParseCase{"\"\"\"", {}}, ParseCase{"tag:", {}},
        ParseCase{"in:/", {}}, ParseCase{"is:", {}}, ParseCase{"is:archived", {}}, ParseCase{"is:favourites", {}},
        ParseCase{"prop:", {}}, ParseCase{"prop:=x", {}}, ParseCase{"-in:work", {}}, ParseCase{"-is:fav", {}},
        ParseCase{"-prop:status", {}}, ParseCase{"-tag:", {}},
        // Minus signs.
        ParseCase{"-", words({"-"})}, ParseCase{"--x", words({}, {"-x"})}, ParseCase{"\"- foo\"", words({}, {" foo"})},
        ParseCase{"-\"big plan\"", words({}, {"big plan"})}, ParseCase{"\"-big plan\"", words({}, {"big plan"})},
        // Quotes protect white space only, and an open quote runs to the end.
        ParseCase{"say \"big plan\"s -x", words({"say", "big plans"}, {"x"})},
        ParseCase{"say \"big plan", words({"say", "big plan"})}, ParseCase{"a a A", words({"a", "a", "a"})},
        // Separators are Unicode white space; U+200B is not one.
        ParseCase{"a\u3000b\u00a0c", words({"a", "b", "c"})}, ParseCase{"a\u200bb", words({"a\u200bb"})},
        // Full lower-casing, final sigma included.
        ParseCase{"ÉCOLE ΟΔΟΣ", words({"école", "οδος"})},
        // Words that are only nearly operators.
        ParseCase{"in is tag prop", words({"in", "is", "tag", "prop"})},
        // Operators.
        ParseCase{"Tag:Idea IS:FAV", with([](SearchQuery& q) {
                    // Operators and their arguments are both matched after lower-casing, so
                    // capitals make no difference in either.
                    q.tags = {"idea"};
                    q.favourites_only = true;
                  })},
        ParseCase{"-tag:Work tag:\"big plans\" \"tag:Two Words\"", with([](SearchQuery& q) {
                    // Quotes may open in the middle of a token or surround the operator too; both
                    // forms reach the classifier as plain text with a space in it.
                    q.excluded_tags = {"work"};
                    q.tags = {"big plans", "two words"};
                  })},
        ParseCase{"in:/Work/Projects/", with([](SearchQuery& q) { q.folder = "work/projects"; })},
        ParseCase{"in:a in:b", with([](SearchQuery& q) { q.folder = "b"; })},
        ParseCase{"is:daily is:unfiled is:favorite", with([](SearchQuery& q) {
                    // Flags add up across tokens, unlike in:, where the last one wins.
                    q.daily_only = true;
                    q.unfiled_only = true;
                    q.favourites_only = true;
                  })},
        ParseCase{"is:favourite", with([](SearchQuery& q) { q.favourites_only = true; })},
        ParseCase{"prop:Status=", with([](SearchQuery& q) {
                    // An "=" with nothing after it asks the same as "prop:status": the value is
                    // unset, not an empty string.
                    q.properties = {{"status", std::nullopt}};
                  })},
        ParseCase{"prop:a=b=c", with([](SearchQuery& q) {
                    // The split is at the first "=", so later ones belong to the value.
                    q.properties = {{"a", "b=c"}};
                  })},
        ParseCase{"\"prop: Stage = In Prog \"", with([](SearchQuery& q) {
                    // The quotes keep the line as one token; name and value are then trimmed
                    // separately, while the space inside "in prog" stays.
                    q.properties = {{"stage", "in prog"}};
                  })},
        // A pasted paragraph: the first 100 words and phrases count, to
        // find or to exclude, the rest are ignored; filters count for
        // nothing and are always kept; no word is cut.
        ParseCase{numbered_line(1000), words(numbered_words(100))},
        ParseCase{numbered_line(99) + " tag:x -y -z", with([](SearchQuery& q) {
                    // The 99 words leave one place, which -y takes, so -z is dropped. The tag
                    // between them uses no place.
                    q.words = numbered_words(99);
                    q.excluded_words = {"y"};
                    q.tags = {"x"};
                  })},
        ParseCase{numbered_line(100) + " tag:x is:fav", with([](SearchQuery& q) {
                    // The limit is already reached when the filters arrive, and they are still
                    // kept.
                    q.words = numbered_words(100);
                    q.tags = {"x"};
                    q.favourites_only = true;
                  })},
        ParseCase{"tag:x " + numbered_line(100), with([](SearchQuery& q) {
                    // A filter ahead of the words takes no place from them: w99 is still kept.
                    q.words = numbered_words(100);
                    q.tags = {"x"};
                  })},
        ParseCase{times("a", 1500) + " B", words({times("a", 1500), "b"})},
        ParseCase{times("É", 1001), words({times("é", 1001)})},
        ParseCase{"-" + times("q", 1001), words({}, {times("q", 1001)})},
        ParseCase{"\"" + times("a b", 600) + "\" c", words({times("a b", 600), "c"})}));

TEST(SearchQueryEmpty, AnyPartMakesItNonEmpty) {
  // The lines below set one field each, so a field left out of empty() makes its own line fail.
  EXPECT_TRUE(SearchQuery{}.empty());
  EXPECT_FALSE(parse_search_query("x").empty());
  EXPECT_FALSE(parse_search_query("-x").empty());
  EXPECT_FALSE(parse_search_query("tag:x").empty());
  EXPECT_FALSE(parse_search_query("-tag:x").empty());
  EXPECT_FALSE(parse_search_query("prop:x").empty());
  EXPECT_FALSE(parse_search_query("in:x").empty());
  EXPECT_FALSE(parse_search_query("is:fav").empty());
  EXPECT_FALSE(parse_search_query("is:daily").empty());
  EXPECT_FALSE(parse_search_query("is:unfiled").empty());
}

}  // namespace
}  // namespace search

/*
 * Checks the scores through the entry point for stored texts, with queries parsed from a typed
 * line. The expected numbers are sums of the weights in search_scoring.cpp, so changing a weight
 * means working them out again.
 */
#include "search/search_scoring.h"

#include <gtest/gtest.h>

namespace search {
namespace {

std::optional<double> score(std::string_view line, std::string_view title, std::vector<std::string> tags = {},
                            std::string_view body = "", json::Value properties = json::Object{}) {
  return score_search_candidate(parse_search_query(line), title, tags, properties, body);
}

TEST(ScoreSearchCandidate, TitleEqualsStartsContains) {
  EXPECT_EQ(score("plan", "Plan"), 100);
  EXPECT_EQ(score("plan", "Planning"), 40);
  EXPECT_EQ(score("plan", "My plan"), 25);
  EXPECT_EQ(score("plan", "My plan, your plan"), 25);  // once, however often
  EXPECT_EQ(score("école", "ÉCOLE"), 100);             // full lower-casing
  EXPECT_EQ(score("plan", "Other"), std::nullopt);
}

TEST(ScoreSearchCandidate, TagsAddToTheTitle) {
  // 100 for the equal title and 7 for the tag that only contains the word.
  EXPECT_EQ(score("plan", "Plan", {"planning"}), 107);
  EXPECT_EQ(score("plan", "Plan", {"Plan"}), 115);
  EXPECT_EQ(score("plan", "Plan", {"planning", "plans", "PLAN"}), 115);
  EXPECT_EQ(score("plan", "Other", {"planning", "plans"}), 7);  // found only through a tag
}

TEST(ScoreSearchCandidate, PropertiesAndBody) {
  json::Object props;
  props["Stage"] = json::Value("Planning");
  EXPECT_EQ(score("plan", "Other", {}, "", props), 5);
  EXPECT_EQ(score("stage", "Other", {}, "", props), 5);  // keys are part of the text
  EXPECT_EQ(score("plan", "Other", {}, "plan"), 2);
  EXPECT_EQ(score("plan", "Other", {}, "plan plan plan plan plan plan PLAN"), 10);  // at most five
  EXPECT_EQ(score("aa", "Other", {}, "aaaaa"), 4);                                  // no overlaps
  EXPECT_EQ(score("plan", "Plan", {"plan"}, "plan", props), 122);
  // 100 + 15 + 5 + 10: the five body occurrences count inside longer words too.
  EXPECT_EQ(score("plan", "Plan", {"plan"}, "plans planned planner plan plan", props), 130);
}

TEST(ScoreSearchCandidate, EveryWordMustOccur) {
  // The words may sit in different places: 100 for "plan" in the title, 2 for "budget" in the
  // body.
  EXPECT_EQ(score("plan budget", "Plan", {}, "the budget"), 102);
  EXPECT_EQ(score("plan budget", "Plan", {}, "no money"), std::nullopt);
  EXPECT_EQ(score("plan plan", "Plan"), 200);  // repeated words count again
}

TEST(ScoreSearchCandidate, QueryWithoutWordsScoresZeroWhenTheTestsPass) {
  EXPECT_EQ(score("is:fav", "Anything"), 0);
  // A tag filter only lets the note pass; the matching tag earns no points.
  EXPECT_EQ(score("tag:x", "Anything", {"X"}), 0);
  EXPECT_EQ(score("tag:x", "Anything", {"y"}), std::nullopt);
  // The excluded word in the body rejects the note, although its title alone would score 100.
  EXPECT_EQ(score("plan -secret", "Plan", {}, "a secret"), std::nullopt);
}

}  // namespace
}  // namespace search

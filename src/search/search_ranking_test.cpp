// The cut of the ranking: the first 100 of many scored notes, ties included,
// are those a full stable sort puts first.
#include "search/search_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "search/note_search.h"

namespace search {
namespace {

std::vector<ScoredNote> stable_sorted_best(std::vector<ScoredNote> scored) {
  std::ranges::stable_sort(scored, [](const ScoredNote& a, const ScoredNote& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.updated_at > b.updated_at;
  });
  if (scored.size() > MAX_SEARCH_HITS) scored.resize(MAX_SEARCH_HITS);
  return scored;
}

TEST(KeepBestHits, KeepsTheStableSortsFirstHundredTiesIncluded) {
  // Few scores and few instants, so most notes tie with many others.
  const std::vector<std::string> instants = {"2026-01-01", "2026-01-02", "2026-01-03"};
  std::mt19937 random(7);
  for (const std::size_t count : {0u, 1u, 99u, 100u, 101u, 3000u}) {
    std::vector<ScoredNote> scored;
    for (std::size_t i = 0; i < count; ++i) {
      scored.push_back(ScoredNote{static_cast<double>(random() % 4), instants[random() % instants.size()], i});
    }
    const std::vector<ScoredNote> expected = stable_sorted_best(scored);
    keep_best_hits(scored);
    ASSERT_EQ(scored.size(), expected.size()) << count;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(scored[i].note, expected[i].note) << count << " at " << i;
    }
  }
}

}  // namespace
}  // namespace search

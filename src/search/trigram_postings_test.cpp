// The trigram lists may name notes that lack a word, never leave out one
// that holds it, and narrow a search to the few notes that hold a rare word,
// in each of the forms a list takes.
#include "search/trigram_postings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace search {
namespace {

TEST(TrigramPostings, NameEveryNoteThatHoldsAWord) {
  // Texts over a few letters, so that lists of every density occur: every
  // note, half of them, some, few, with a rare word in three notes.
  std::mt19937_64 rng(3);
  const std::string letters = "ab c\nde";
  std::vector<std::string> notes(3000);
  for (std::size_t n = 0; n < notes.size(); ++n) {
    std::string& text = notes[n];
    text = n % 2 == 0 ? "ab cab ded " : "ab cab ";
    const std::size_t size = 4 + rng() % 40;
    for (std::size_t i = 0; i < size; ++i) text.push_back(letters[rng() % letters.size()]);
  }
  for (const std::size_t n : {7u, 1500u, 2999u}) notes[n] += " quokka";

  TrigramPostings::Builder builder;
  TrigramCollector collector;
  for (std::uint32_t n = 0; n < notes.size(); ++n) {
    collector.clear();
    collector.add(notes[n]);
    builder.add(n, collector.trigrams());
  }
  const TrigramPostings postings = builder.finish(static_cast<std::uint32_t>(notes.size()));

  std::vector<std::string> words = {"quokka", "okk", "zzz", "ab", "a\nb", "abc", "ded", "b ded"};
  for (int i = 0; i < 300; ++i) {
    const std::string& text = notes[rng() % notes.size()];
    const std::size_t at = rng() % text.size();
    words.push_back(text.substr(at, 1 + rng() % 6));
  }
  for (const std::string& word : words) {
    const std::vector<Trigram> trigrams = word_trigrams(word);
    if (trigrams.empty()) continue;  // searched by scanning every note
    const auto named = postings.notes_holding(trigrams);
    if (!named) continue;  // every note may hold it
    EXPECT_TRUE(std::ranges::is_sorted(*named)) << word;
    for (std::uint32_t n = 0; n < notes.size(); ++n) {
      if (notes[n].find(word) == std::string::npos) continue;
      EXPECT_TRUE(std::ranges::binary_search(*named, n)) << testing::PrintToString(word) << " in note " << n;
    }
  }
  EXPECT_EQ(postings.notes_holding(word_trigrams("quokka")), (std::vector<std::uint32_t>{7, 1500, 2999}));
  EXPECT_EQ(postings.notes_holding(word_trigrams("zzz")), std::vector<std::uint32_t>{});
  // "ab c" is in every note: such lists are not kept.
  EXPECT_EQ(postings.notes_holding(word_trigrams("ab c")), std::nullopt);
}

}  // namespace
}  // namespace search

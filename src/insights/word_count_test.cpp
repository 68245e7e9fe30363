// The word counter against the plain definition, a character at a time, on
// texts mixing ASCII, every white-space character beyond ASCII and characters
// that share their first bytes, at every alignment.
#include "insights/word_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/utf8.h"
#include "text/whitespace.h"

namespace insights {
namespace {

std::uint64_t plain_word_count(std::string_view s) {
  std::uint64_t words = 0;
  bool after_white = true;
  for (std::size_t i = 0; i < s.size();) {
    const bool white = text::is_white_space(text::next_scalar(s, i));
    words += !white && after_white;
    after_white = white;
  }
  return words;
}

// Pieces of text: white space of every kind, and characters whose bytes
// begin like white space but are not (a zero-width space, dashes, quotes,
// U+1681, U+205E, U+3001, U+00A1, a four-byte emoji).
const std::vector<std::string> kPieces = {
    "a",      "word",   "é",      "ö",      " ",      "\t",         "\n",     "\v",     "\f",
    "\r",     "\u0085", "\u00a0", "\u1680", "\u2000", "\u2005",     "\u200a", "\u2028", "\u2029",
    "\u202f", "\u205f", "\u3000", "\u200b", "\u2014", "\u2019",     "\u2026", "\u1681", "\u205e",
    "\u3001", "\u00a1", "\u00c2", "\u2080", "\u20ac", "\U0001F600", "[[x]]",  "\u0084", "\u00a2"};

TEST(WordCount, MatchesThePlainCountOnMixedTexts) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t pieces = random() % (round < 2000 ? 40 : 400);
    for (std::size_t k = 0; k < pieces; ++k) text += kPieces[random() % kPieces.size()];
    ASSERT_EQ(count_words(text), plain_word_count(text)) << text;
  }
}

TEST(WordCount, MatchesThePlainCountAtEveryAlignment) {
  // Each multi-byte white space, and a near miss, placed at every offset of
  // a long ASCII text, so it straddles a step and the end in every way.
  for (const std::string& piece : kPieces) {
    for (std::size_t at = 0; at < 70; ++at) {
      std::string text(70, 'x');
      for (std::size_t k = 5; k < text.size(); k += 9) text[k] = ' ';
      text.insert(at, piece);
      ASSERT_EQ(count_words(text), plain_word_count(text)) << "piece " << piece << " at " << at;
      const std::string tail = text.substr(0, at + piece.size());
      ASSERT_EQ(count_words(tail), plain_word_count(tail)) << "piece " << piece << " ending " << at;
    }
  }
}

TEST(WordCount, CountsPastTheLaneLimit) {
  // More than 255 steps of sixteen bytes, each with words.
  std::string text;
  for (int i = 0; i < 5000; ++i) text += i % 2 ? "ab cd\u3000ef gh " : "\u00a0ab cd ef\u2003g ";
  EXPECT_EQ(count_words(text), plain_word_count(text));
  EXPECT_EQ(count_words(std::string(10000, 'a')), 1u);
  EXPECT_EQ(count_words(std::string(10000, ' ')), 0u);
}

}  // namespace
}  // namespace insights

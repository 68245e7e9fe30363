// The one pass over a text's bytes against the plain definitions, a character
// at a time: the words on texts mixing ASCII, every white-space character
// beyond ASCII and characters that share their first bytes, at every
// alignment; the encoding check against the store's own check on bytes that
// are nearly UTF-8.
#include "insights/text_facts.h"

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

void expect_plain_facts(const std::string& text) {
  const TextFacts facts = read_text_facts(text);
  ASSERT_TRUE(facts.utf8) << text;
  ASSERT_EQ(facts.words, plain_word_count(text)) << text;
  ASSERT_EQ(facts.has_bracket, text.find('[') != std::string::npos) << text;
}

// Pieces of text: white space of every kind, and characters whose bytes
// begin like white space but are not (a zero-width space, dashes, quotes,
// U+1681, U+205E, U+3001, U+00A1, a four-byte emoji).
const std::vector<std::string> kPieces = {
    "a",      "word",       "é",          "ö",          " ",      "\t",     "\n",     "\v",     "\f",
    "\r",     "\u0085",     "\u00a0",     "\u1680",     "\u2000", "\u2005", "\u200a", "\u2028", "\u2029",
    "\u202f", "\u205f",     "\u3000",     "\u200b",     "\u2014", "\u2019", "\u2026", "\u1681", "\u205e",
    "\u3001", "\u00a1",     "\u00c2",     "\u2080",     "\u20ac", "\ud7ff", "\ue000", "\uffff", "\u0800",
    "\u0080", "\U0001F600", "\U00010000", "\U0010FFFF", "[[x]]",  "[",      "\u0084", "\u00a2"};

TEST(TextFacts, MatchThePlainDefinitionsOnMixedTexts) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t pieces = random() % (round < 2000 ? 40 : 400);
    for (std::size_t k = 0; k < pieces; ++k) text += kPieces[random() % kPieces.size()];
    expect_plain_facts(text);
  }
}

TEST(TextFacts, MatchThePlainDefinitionsOnLongAsciiRuns) {
  // Mostly ASCII words and white space, as most notes are, with a piece of
  // the list now and then: runs of ASCII long enough to be read many bytes
  // at once, broken at every kind of place.
  const std::string ascii_white = " \t\n\v\f\r";
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t size = random() % 1200;
    while (text.size() < size) {
      const std::size_t roll = random() % 40;
      if (roll == 0) {
        text += kPieces[random() % kPieces.size()];
      } else if (roll < 8) {
        text += ascii_white[random() % ascii_white.size()];
      } else {
        text.append(1 + random() % 12, static_cast<char>(roll == 8 ? '[' : 'a' + random() % 26));
      }
    }
    expect_plain_facts(text);
  }
}

TEST(TextFacts, MatchThePlainDefinitionsAtEveryAlignment) {
  // Each piece placed at every offset of a long ASCII text, so that it
  // straddles a step and the end in every way.
  for (const std::string& piece : kPieces) {
    for (std::size_t at = 0; at < 70; ++at) {
      std::string text(70, 'x');
      for (std::size_t k = 5; k < text.size(); k += 9) text[k] = ' ';
      text.insert(at, piece);
      expect_plain_facts(text);
      expect_plain_facts(text.substr(0, at + piece.size()));
    }
  }
}

TEST(TextFacts, RefuseBrokenBytesAtEveryAlignment) {
  // An overlong form, surrogates, a value beyond U+10FFFF, bytes that never
  // lead, lone and surplus continuations, and characters cut short.
  const std::vector<std::string> broken = {"\xC0\xAF",
                                           "\xC1\xBF",
                                           "\xE0\x80\xAF",
                                           "\xE0\x9F\xBF",
                                           "\xED\xA0\x80",
                                           "\xED\xBF\xBF",
                                           "\xF0\x80\x80\x80",
                                           "\xF0\x8F\xBF\xBF",
                                           "\xF4\x90\x80\x80",
                                           "\xF5\x80\x80\x80",
                                           "\xFF",
                                           "\x80",
                                           "\xBF",
                                           "a\xC3\xA9\xA9",
                                           "\xC3",
                                           "\xE2\x80",
                                           "\xF0\x9F\x98",
                                           "\xC3 ",
                                           "\xE2\x80"
                                           "a",
                                           "\xF0\x9F\x98\xC3\xA9"};
  for (const std::string& piece : broken) {
    for (std::size_t at = 0; at < 70; ++at) {
      std::string text(70, 'x');
      for (std::size_t k = 5; k < text.size(); k += 9) text[k] = ' ';
      text.insert(at, piece);
      ASSERT_FALSE(text::is_valid_utf8(text));
      ASSERT_FALSE(read_text_facts(text).utf8) << testing::PrintToString(piece) << " at " << at;
      const std::string cut = text.substr(0, at + piece.size());
      ASSERT_FALSE(read_text_facts(cut).utf8) << testing::PrintToString(piece) << " ending " << at;
    }
  }
}

TEST(TextFacts, CountPastTheLaneLimit) {
  // More than 255 steps of sixteen bytes, each with words.
  std::string text;
  for (int i = 0; i < 5000; ++i) text += i % 2 ? "ab cd\u3000ef gh " : "\u00a0ab cd ef\u2003g ";
  expect_plain_facts(text);
  EXPECT_EQ(read_text_facts(std::string(10000, 'a')).words, 1u);
  EXPECT_EQ(read_text_facts(std::string(10000, ' ')).words, 0u);
}

TEST(TextFacts, RefuseExactlyWhatTheStoreRefuses) {
  // Valid text with bytes broken now and then: a byte replaced by one of the
  // bytes that border the ranges of UTF-8, dropped, or a piece cut short.
  const unsigned char borders[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                   0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 random(11);
  int refused = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const std::size_t pieces = random() % 60;
    for (std::size_t k = 0; k < pieces; ++k) text += kPieces[random() % kPieces.size()];
    const std::size_t breaks = text.empty() ? 0 : random() % 3;
    for (std::size_t k = 0; k < breaks; ++k) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = static_cast<char>(borders[random() % std::size(borders)]);
          break;
        case 1:
          text.erase(at, 1);
          break;
        default:
          text.resize(at);
          break;
      }
      if (text.empty()) break;
    }
    const bool valid = text::is_valid_utf8(text);
    refused += !valid;
    ASSERT_EQ(read_text_facts(text).utf8, valid) << testing::PrintToString(text);
    if (valid) expect_plain_facts(text);
  }
  EXPECT_GT(refused, 1000);  // the breaks did break
}

}  // namespace
}  // namespace insights

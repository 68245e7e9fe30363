/*
 * Checks the cutting of text at a limit of 900 characters, the lower bound of 80, and the joining
 * of titles with chunks. A table covers short inputs with their exact chunks; a paragraph of 1,999
 * characters then checks the lengths of the pieces and that no word is lost between them. The
 * helpers build texts whose length can be worked out from their arguments.
 */
#include "semantic/chunker.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace semantic {
namespace {

std::string letters(std::size_t n, char c = 'a') { return std::string(n, c); }

// `count` words of `width` letters joined by single blanks.
std::string words(std::size_t count, std::size_t width) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out.push_back(' ');
    // The letter changes from word to word and comes round again after 26, so a lost or swapped
    // neighbour shows in the comparison.
    out += letters(width, static_cast<char>('a' + i % 26));
  }
  return out;
}

std::string repeated(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

std::vector<std::size_t> lengths(const std::vector<std::string>& chunks) {
  std::vector<std::size_t> out;
  // Counts characters as the chunker does; size() would count bytes.
  for (const std::string& chunk : chunks) out.push_back(text::count_scalars(chunk));
  return out;
}

TEST(Chunker, SplitsParagraphsWordsAndLongWords) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> chunks;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"blank", " \n\n \t\n\n", {}},
      {"one paragraph, trimmed", "  one\ntwo  ", {"one\ntwo"}},
      {"paragraphs packed with a blank line", "one\n\n\n\ntwo", {"one\n\ntwo"}},
      {"CR LF is LF", "one\r\n\r\ntwo\r\nthree", {"one\n\ntwo\nthree"}},
      {"a line of blanks does not separate", "one\n  \ntwo", {"one\n  \ntwo"}},
      {"500 and 400 give two", letters(500) + "\n\n" + letters(400, 'b'), {letters(500), letters(400, 'b')}},
      {"449 and 449 give one of 900",
       letters(449) + "\n\n" + letters(449, 'b'),
       {letters(449) + "\n\n" + letters(449, 'b')}},
      {"a word of 2000", letters(2000), {letters(900), letters(900), letters(200)}},
      {"a long word between short ones",
       "x\n\nab " + letters(950) + " cd",
       {"x", "ab", letters(900), letters(50), "cd"}},
      {"characters, not bytes",
       repeated("é", 449) + "\n\n" + repeated("ü", 449),
       {repeated("é", 449) + "\n\n" + repeated("ü", 449)}},
  };
  // The case's name is printed on a failure, since the loop runs all cases from the same line.
  for (const Case& c : cases) EXPECT_EQ(split_into_chunks(c.text, 900), c.chunks) << c.name;
}

TEST(Chunker, PacksALongParagraphAtBlanksWithinTheLimit) {
  // 2,000 characters of words: pieces cut at blanks, none above the limit.
  const std::string paragraph = words(200, 9);  // 200 × 9 + 199 = 1999
  // The short paragraphs around the long one show that it is never packed together with its
  // neighbours.
  const auto chunks = split_into_chunks("head\n\n" + paragraph + "\n\ntail", 900);
  ASSERT_EQ(chunks.size(), 5u);
  EXPECT_EQ(chunks.front(), "head");
  EXPECT_EQ(chunks.back(), "tail");
  // 90 words take 90 × 9 + 89 = 899 characters, and one more would need 909. Two such pieces leave
  // 20 words: 20 × 9 + 19 = 199.
  EXPECT_EQ(lengths(chunks), (std::vector<std::size_t>{4, 899, 899, 199, 4}));
  // The blank at each cut belongs to neither piece, so joining the pieces with one blank gives the
  // paragraph back.
  EXPECT_EQ(chunks[1] + " " + chunks[2] + " " + chunks[3], paragraph);
  // Line breaks inside a long paragraph become single blanks.
  std::string broken = paragraph;
  // Index 9 is the blank after the first word of nine letters.
  broken[9] = '\n';
  EXPECT_EQ(split_into_chunks(broken, 900)[0], chunks[1]);
}

TEST(Chunker, NeverWorksBelowEightyAndTitlesEachInput) {
  // The limit of 10 is raised to 80, so 200 letters give 80, 80 and 40.
  EXPECT_EQ(lengths(split_into_chunks(letters(200), 10)), (std::vector<std::size_t>{80, 80, 40}));
  EXPECT_EQ(build_embed_inputs("Title", {"one", "two"}), (std::vector<std::string>{"Title\n\none", "Title\n\ntwo"}));
  // An empty title still leaves its two line feeds in front of the chunk.
  EXPECT_EQ(build_embed_inputs("", {"one"}), (std::vector<std::string>{"\n\none"}));
}

}  // namespace
}  // namespace semantic

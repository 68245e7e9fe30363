/*
 * Compares is_white_space with ICU for each code point, then runs trimming, splitting and
 * collapsing over tables of UTF-8 strings. A table row holds an input and its expected results,
 * and SCOPED_TRACE prints the input when a row fails. Inputs mix one-, two- and three-byte white
 * space with look-alikes and malformed bytes, which must stay in the text.
 */
#include "text/whitespace.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <vector>

#include "text/utf8.h"

namespace text {
namespace {

TEST(WhiteSpace, IsExactlyTheUnicodeProperty) {
  int count = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const bool icu = u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
    ASSERT_EQ(is_white_space(c), icu) << std::hex << static_cast<uint32_t>(c);
    count += icu ? 1 : 0;
  }
  // Reached only when both sides agreed on every value, so this also fixes the size of the set
  // is_white_space accepts.
  EXPECT_EQ(count, 25);
}

TEST(WhiteSpace, NamedMembersAndLookAlikes) {
  for (char32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F,
                     0x205F, 0x3000}) {
    EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<uint32_t>(c);
  }
  // Zero-width space, byte-order mark, the separators 1C..1F, Mongolian vowel separator.
  for (char32_t c : {0x200B, 0xFEFF, 0x1C, 0x1D, 0x1E, 0x1F, 0x180E, 0x00, 0x2060}) {
    EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<uint32_t>(c);
  }
}

// This and the next encode U+0085 and U+00A0 in two bytes, so trim_end must step back over a
// continuation byte to find them.
const std::string kNel = "\xC2\x85";
const std::string kNbsp = "\xC2\xA0";
const std::string kIdeographic = "\xE3\x80\x80";  // U+3000
const std::string kZwsp = "\xE2\x80\x8B";         // U+200B
const std::string kBom = "\xEF\xBB\xBF";          // U+FEFF
const std::string kEm = "\xE2\x80\x83";           // U+2003

TEST(WhiteSpace, Trimming) {
  struct Case {
    // start and end name the side that is trimmed: for "  a b  ", start is "a b  " and end is "  a
    // b".
    std::string in, both, start, end;
  };
  // A hex escape takes every hex digit after it, so "\x1F" and "a" must stay separate literals.
  // For " \x85", trim_end steps back to the space, whose decoding ends at 1 instead of 2, so the
  // stray byte stays.
  const Case cases[] = {
      {"", "", "", ""},
      {" \t\r\n", "", "", ""},
      {"  a b  ", "a b", "a b  ", "  a b"},
      {kNel + "x" + kNel, "x", "x" + kNel, kNel + "x"},
      {kIdeographic + kNbsp + "名前" + kEm + kIdeographic, "名前", "名前" + kEm + kIdeographic,
       kIdeographic + kNbsp + "名前"},
      {kZwsp + "x" + kZwsp, kZwsp + "x" + kZwsp, kZwsp + "x" + kZwsp, kZwsp + "x" + kZwsp},
      {" " + kBom + " ", kBom, kBom + " ", " " + kBom},
      {"\x1F"
       "a"
       "\x1F",
       "\x1F"
       "a"
       "\x1F",
       "\x1F"
       "a"
       "\x1F",
       "\x1F"
       "a"
       "\x1F"},
      // A character ending in the same bytes as white space is not white space.
      {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},
      // Stray bytes are never taken for white space.
      {" \x85", "\x85", "\x85", " \x85"},
      {"\x80\x80\x80 ", "\x80\x80\x80", "\x80\x80\x80 ", "\x80\x80\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    EXPECT_EQ(trim(c.in), c.both);
    EXPECT_EQ(trim_start(c.in), c.start);
    EXPECT_EQ(trim_end(c.in), c.end);
    EXPECT_EQ(is_blank(c.in), c.both.empty());
  }
}

TEST(WhiteSpace, SplitAndCollapse) {
  struct Case {
    std::string in;
    std::vector<std::string> pieces;
    std::string collapsed;
  };
  const Case cases[] = {
      {"", {}, ""},
      {" \n\t ", {}, ""},
      {"one", {"one"}, "one"},
      {"  one\t\ttwo\r\nthree  ", {"one", "two", "three"}, "one two three"},
      {"a" + kNel + kIdeographic + "b", {"a", "b"}, "a b"},
      {"a" + kZwsp + "b c", {"a" + kZwsp + "b", "c"}, "a" + kZwsp + "b c"},
      {"\xE2\x80\xA8line\xE2\x80\xA9para", {"line", "para"}, "line para"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    const auto pieces = split_white_space(c.in);
    // The pieces are views into c.in, copied to strings here to compare with the expected vector.
    EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), c.pieces);
    EXPECT_EQ(collapse_white_space(c.in), c.collapsed);
  }
}

}  // namespace
}  // namespace text

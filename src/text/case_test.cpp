#include "text/case.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace text {
namespace {

struct CaseMapping {
  std::string in, out;
};

TEST(Case, FullLowerCaseMapping) {
  const CaseMapping cases[] = {
      {"", ""},
      {"Hello, World 42", "hello, world 42"},
      {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82"},  // ΣΑΣ -> σας (final sigma)
      {"\xCE\xA3\xCE\x91\xCE\xA3 \xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3",  // ΣΑΣ ΟΔΟΣ -> σας οδος
       "\xCF\x83\xCE\xB1\xCF\x82 \xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},
      {"\xCE\xA3", "\xCF\x83"},                                    // a lone Σ is not final
      {"\xC4\xB0", "i\xCC\x87"},                                   // İ -> i + U+0307
      {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},
      {"I", "i"},                                                  // no Turkish rules in root
      {"\xE2\x84\xAA", "k"},                                       // Kelvin sign
      {"\xE2\x84\xAB", "\xC3\xA5"},                                // Ångström sign -> å
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},                  // ÉTÉ -> été
      {"\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90", "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
      {"\xC3\x9F", "\xC3\x9F"},                                    // ß has no other lower form
      {"\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC"},
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                    // Deseret 𐐀 -> 𐐨
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_lower(c.in), c.out) << testing::PrintToString(c.in);
  }
}

// The search index lower-cases text whose A to Z are already folded and keeps
// where letters beyond ASCII changed: that mapping must be the full mapping of
// the text as stored, and the marked ranges exactly the changed letters.
TEST(Case, LowerCaseMarkingChangesOfFoldedText) {
  struct Marked {
    std::string in;
    std::vector<std::pair<std::size_t, std::size_t>> changed;
  };
  const Marked cases[] = {
      {"", {}},
      {"Plain ASCII, Only", {}},
      {"caf\xC3\xA9 na\xC3\xAFve stra\xC3\x9F" "e", {}},           // lower-case already
      {"\xC3\x89" "cole", {{0, 2}}},                                // École
      {"ab \xC3\x89T\xC3\x89", {{3, 5}, {6, 8}}},                    // ÉTÉ: two letters apart
      {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91", {{0, 10}}},      // ΣΟΦΙΑ: adjacent ones merged
      {"A\xCE\xA3 b", {{1, 3}}},                                     // AΣ: final sigma after a folded A
      {"\xC4\xB0zmir", {{0, 3}}},                                    // İ -> i + U+0307 grows
      {"I\xCC\x87", {}},                                             // I + U+0307: only ASCII folded
      {"\xE2\x84\xAA" " and K", {{0, 1}}},                         // Kelvin sign -> k shrinks
      {std::string("\xC3\x89\0\xC3\x89", 5), {{0, 2}, {3, 5}}},      // a NUL stays in place
  };
  for (const auto& c : cases) {
    const MarkedLowering lowered = to_lower_marking_changes(ascii_lower(c.in));
    EXPECT_EQ(lowered.text, to_lower(c.in)) << testing::PrintToString(c.in);
    std::vector<std::pair<std::size_t, std::size_t>> changed;
    for (const ByteRange& range : lowered.changed) changed.emplace_back(range.begin, range.end);
    EXPECT_EQ(changed, c.changed) << testing::PrintToString(c.in);
  }
}

TEST(Case, FullUpperCaseMapping) {
  const CaseMapping cases[] = {
      {"hello", "HELLO"},
      {"stra\xC3\x9F" "e", "STRASSE"},                             // ß -> SS
      {"\xEF\xAC\x81", "FI"},                                      // ﬁ ligature
      {"\xCF\x83\xCE\xB1\xCF\x82", "\xCE\xA3\xCE\x91\xCE\xA3"},    // σας -> ΣΑΣ
      {"i", "I"},
      {"\xC4\xB1", "I"},                                           // dotless ı -> I
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_upper(c.in), c.out) << testing::PrintToString(c.in);
  }
}

TEST(Case, AsciiOnlyFoldsAToZ) {
  const std::string mixed = "AbZ@[`{\xC3\x89\xCE\xA3\xE2\x84\xAA";  // ÉΣK stay as they are
  EXPECT_EQ(ascii_lower(mixed), "abz@[`{\xC3\x89\xCE\xA3\xE2\x84\xAA");
  EXPECT_EQ(ascii_upper(mixed), "ABZ@[`{\xC3\x89\xCE\xA3\xE2\x84\xAA");
  EXPECT_EQ(ascii_lower(std::string("N\0M", 3)), std::string("n\0m", 3));
}

TEST(Case, EqualsIgnoreAsciiCase) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const Case cases[] = {
      {"", "", true},
      {"Title", "tITLE", true},
      {"DATE", "date", true},
      {"date", "dates", false},
      {"@", "`", false},                          // 0x40 and 0x60 differ by the case bit only
      {"[", "{", false},
      {"\xC3\x89", "\xC3\xA9", false},            // É and é: not ASCII
      {"k", "\xE2\x84\xAA", false},               // Kelvin sign is not k here
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equals_ignore_ascii_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace text

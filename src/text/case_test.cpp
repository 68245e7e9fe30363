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
      {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82"},      // ΣΑΣ -> σας (final sigma)
      {"\xCE\xA3\xCE\x91\xCE\xA3 \xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3",  // ΣΑΣ ΟΔΟΣ -> σας οδος
       "\xCF\x83\xCE\xB1\xCF\x82 \xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},
      {"\xCE\xA3", "\xCF\x83"},   // a lone Σ is not final
      {"\xC4\xB0", "i\xCC\x87"},  // İ -> i + U+0307
      {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},
      {"I", "i"},                                  // no Turkish rules in root
      {"\xE2\x84\xAA", "k"},                       // Kelvin sign
      {"\xE2\x84\xAB", "\xC3\xA5"},                // Ångström sign -> å
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},  // ÉTÉ -> été
      {"\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90", "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
      {"\xC3\x9F", "\xC3\x9F"},  // ß has no other lower form
      {"\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC"},
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret 𐐀 -> 𐐨
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_lower(c.in), c.out) << testing::PrintToString(c.in);
  }
}

TEST(Case, FullUpperCaseMapping) {
  const CaseMapping cases[] = {
      {"hello", "HELLO"},
      {"stra\xC3\x9F"
       "e",
       "STRASSE"},                                               // ß -> SS
      {"\xEF\xAC\x81", "FI"},                                    // ﬁ ligature
      {"\xCF\x83\xCE\xB1\xCF\x82", "\xCE\xA3\xCE\x91\xCE\xA3"},  // σας -> ΣΑΣ
      {"i", "I"},
      {"\xC4\xB1", "I"},  // dotless ı -> I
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
      {"@", "`", false},  // 0x40 and 0x60 differ by the case bit only
      {"[", "{", false},
      {"\xC3\x89", "\xC3\xA9", false},  // É and é: not ASCII
      {"k", "\xE2\x84\xAA", false},     // Kelvin sign is not k here
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equals_ignore_ascii_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace text

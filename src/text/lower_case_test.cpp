#include "text/lower_case.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/case.h"

namespace text {
namespace {

// Texts where a mapping character by character could part from ICU's: the
// final sigma at every kind of edge (a blank, a line feed, punctuation and
// combining marks it looks through, letters of three bytes beside it), one
// character mapped to several, letters beyond two bytes, bytes that are not
// UTF-8.
const std::vector<std::string> kTexts = {
    "",
    "plain ASCII Text",
    "\xCE\xA3",                  // Σ alone
    "\xCE\x91\xCE\xA3",          // ΑΣ: final
    "\xCE\x91\xCE\xA3\xCE\x91",  // ΑΣΑ: not final
    "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91\xCE\xA3 x",
    "A\xCE\xA3 b",  // after an ASCII letter
    "A\xCE\xA3"
    "b",                            // before one
    "A\xCE\xA3.b",                  // a full stop is looked through
    "A'\xCE\xA3 b",                 // so is an apostrophe
    "A\xCC\x81\xCE\xA3\xCC\x81 b",  // and combining marks
    "A \xCE\xA3 b",
    "A\n\xCE\xA3\nb",
    "A\t\xCE\xA3\tb",  // a tab ends no run here
    "1\xCE\xA3 2\xCE\xA3"
    "3",
    "\xE2\x84\xAA\xCE\xA3 x",  // Kelvin sign, then Σ
    "\xE6\x97\xA5\xCE\xA3\xE6\x97\xA5",
    "\xC4\xB0stanbul \xC4\xB0ZM\xC4\xB0R",  // İ -> i + U+0307
    "\xC3\x89"
    "COLE Stra\xC3\x9F"
    "e Zo\xC3\xAB \xC3\x9C"
    "BER fa\xC3\x87"
    "ade",
    "\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90 \xD3\x80",
    "\xC8\xBA \xC8\xBE",  // two bytes lowered to three
    "\xF0\x90\x90\x80 \xF0\x9F\x98\x80",
    "bad \xC3 byte",
    "bad \xC3",
    "\xC3\xC3\xA9 \xE2\x84",
    "\x80\xBF loose \xFF",
};

TEST(LowerCase, AnswersTheFullMappingOfTheWholeText) {
  for (const std::string& text : kTexts) {
    EXPECT_EQ(lower_case(text), to_lower(text)) << testing::PrintToString(text);
  }
}

TEST(LowerCase, AnswersTheFullMappingOfMixedTexts) {
  // Texts drawn from pieces of every kind above, in every order.
  const std::vector<std::string> pieces = {
      " ",
      "\n",
      ".",
      "'",
      "A",
      "z",
      "\xCE\xA3",
      "\xCF\x82",
      "\xCE\x9F",
      "\xCC\x81",
      "\xC4\xB0",
      "\xC3\x89",
      "\xE2\x84\xAA",
      "\xE6\x97\xA5",
      "\xF0\x90\x90\x80",
      "\xC3",
      "1",
      "\t",
      "\xC8\xBA",
      "\xD0\x9C",
  };
  std::mt19937 random(17);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    const std::size_t length = random() % 12;
    for (std::size_t k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
    ASSERT_EQ(lower_case(text), to_lower(text)) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace text

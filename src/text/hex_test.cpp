/*
 * Checks both directions on short byte lists, then refusals for odd length and for a bad character
 * in either place.
 */
#include "text/hex.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace text {
namespace {

TEST(Hex, EncodesLowerCaseAndDecodesEitherCase) {
  EXPECT_EQ(hex_encode({0x00, 0x0f, 0xa0}), "000fa0");
  EXPECT_EQ(hex_encode({}), "");
  const std::vector<unsigned char> bytes = {0x0f, 0xa0};
  EXPECT_EQ(hex_decode("0FA0"), bytes);
  EXPECT_EQ(hex_decode("0fa0"), bytes);
  // Empty text gives a present but empty vector, not nullopt.
  EXPECT_EQ(hex_decode(""), std::vector<unsigned char>{});
  EXPECT_EQ(hex_decode("0fa"), std::nullopt);
  EXPECT_EQ(hex_decode("0fzz"), std::nullopt);
  EXPECT_EQ(hex_decode("0g"), std::nullopt);
  EXPECT_EQ(hex_decode(" 0"), std::nullopt);
}

}  // namespace
}  // namespace text

/*
 * Checks that a zero count succeeds and that two 32-byte draws have full length and differ.
 */
#include "text/random_bytes.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(RandomBytes, GivesTheCountAskedForAndFreshBytesEachTime) {
  EXPECT_EQ(random_bytes(0).value().size(), 0u);
  const auto one = random_bytes(32).value();
  const auto two = random_bytes(32).value();
  EXPECT_EQ(one.size(), 32u);
  EXPECT_NE(one, two);
}

}  // namespace
}  // namespace text

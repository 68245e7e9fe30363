/*
 * Checks three standard phrases, and that 599, a code without one, gives an empty string.
 */
#include "net/reason_phrase.h"

#include <gtest/gtest.h>

namespace net {
namespace {

TEST(ReasonPhrase, NamesStandardReasonPhrases) {
  EXPECT_EQ(reason_phrase(200), "OK");
  EXPECT_EQ(reason_phrase(404), "Not Found");
  EXPECT_EQ(reason_phrase(500), "Internal Server Error");
  EXPECT_EQ(reason_phrase(599), "");
}

}  // namespace
}  // namespace net

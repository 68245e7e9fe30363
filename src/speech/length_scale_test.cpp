/*
 * Checks the printed scale for rates inside the range, beyond both ends, infinite and not a
 * number.
 */
#include "speech/length_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace speech {
namespace {

TEST(LengthScale, OneOverTheRateHeldToItsRangeInThreeDecimals) {
  struct Case {
    double rate;
    const char* text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // For 2.2, 1 / 2.2 * 1000 is 454.54..., which rounds to 455 and prints as 0.455.
  for (const Case& c :
       {Case{1, "1"}, Case{1.5, "0.667"}, Case{2, "0.5"}, Case{2.5, "0.4"}, Case{10, "0.4"}, Case{inf, "0.4"},
        Case{0.5, "2"}, Case{0.1, "2"}, Case{-3, "2"}, Case{-inf, "2"}, Case{nan, "1"}, Case{0.75, "1.333"},
        Case{1.25, "0.8"}, Case{0.9, "1.111"}, Case{1.6, "0.625"}, Case{2.2, "0.455"}}) {
    EXPECT_EQ(length_scale_text(c.rate), c.text) << c.rate;
  }
}

}  // namespace
}  // namespace speech

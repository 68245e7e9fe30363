/*
 * Parses a time text; a bad one records a non-fatal failure and yields a default time point.
 */
#include "testing/fixed_time.h"

#include <gtest/gtest.h>

namespace testing_support {

text::TimePoint instant(std::string_view rfc3339) {
  auto t = text::parse_rfc3339(rfc3339);
  EXPECT_TRUE(t.has_value()) << rfc3339;
  return t.value_or(text::TimePoint{});
}

}  // namespace testing_support

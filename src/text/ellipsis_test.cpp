/*
 * Runs both cutters over the same rows, including texts that fit and stay whole.
 */
#include "text/ellipsis.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(Ellipsis, TheTwoCuttersCountCharactersAndDifferInLength) {
  struct Case {
    std::string_view in;
    std::size_t n;
    std::string_view truncated;
    std::string_view clipped;
  };
  // The accented letters take two bytes and the emoji four, so cutting by bytes would fail.
  const Case cases[] = {
      {"", 3, "", ""},
      {"abc", 3, "abc", "abc"},
      {"abcd", 3, "ab…", "abc…"},
      {"ééééé", 4, "ééé…", "éééé…"},
      {"a😀b😀c", 3, "a😀…", "a😀b…"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(truncate_chars(c.in, c.n), c.truncated) << c.in;
    EXPECT_EQ(clip_with_ellipsis(c.in, c.n), c.clipped) << c.in;
  }
}

}  // namespace
}  // namespace text

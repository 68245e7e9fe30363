/*
 * Generates many ids and checks their text layout, the fixed version and variant digits, and
 * distinctness.
 */
#include "text/uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace text {
namespace {

TEST(Uuid, IsLowerCaseHyphenatedVersion4) {
  for (int n = 0; n < 200; ++n) {
    const std::string id = new_uuid();
    ASSERT_EQ(id.size(), 36u) << id;
    for (std::size_t i = 0; i < id.size(); ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        ASSERT_EQ(id[i], '-') << id;
      } else {
        ASSERT_TRUE((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f')) << id;
      }
    }
    EXPECT_EQ(id[14], '4') << id;
    // Index 19 is hex digit 16 shifted by three hyphens: the high half of byte 8, whose top bits
    // 10 leave only 8 to b.
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
  }
}

TEST(Uuid, AreDistinctAndUseTheRandomBits) {
  std::set<std::string> seen;
  std::set<char> first_digits;
  for (int n = 0; n < 2000; ++n) {
    const std::string id = new_uuid();
    // insert gives false in second when the id was already present.
    EXPECT_TRUE(seen.insert(id).second) << id;
    first_digits.insert(id[0]);
  }
  // 2000 random ids show every hex digit in the first place.
  EXPECT_EQ(first_digits.size(), 16u);
}

}  // namespace
}  // namespace text

/*
 * Checks that the index keeps first positions, rejects unknown keys through growth and clearing,
 * and owns its key bytes.
 */
#include "insights/position_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace insights {
namespace {

TEST(PositionIndex, KeepsTheFirstPositionOfEachKeyAsItGrows) {
  std::vector<std::string> keys;
  for (int i = 0; i < 5000; ++i) keys.push_back("note-" + std::to_string(i));
  // The empty key must be told apart from a free slot; it is stored with size 1.
  keys.push_back("");
  // Grown a step at a time, given room for every key at first, and given
  // room for too few.
  for (const std::size_t room : {std::size_t{0}, keys.size(), std::size_t{100}}) {
    PositionIndex index;
    index.reserve(room, 10 * room);
    EXPECT_FALSE(index.find("note-1"));
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_FALSE(index.insert(keys[i], static_cast<std::uint32_t>(i)));
    // A repeated key returns the position held before, and the lookups that follow show that 99
    // did not replace 7.
    EXPECT_EQ(index.insert(keys[7], 99), 7u);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(index.find(keys[i]), i) << keys[i];
    EXPECT_FALSE(index.find("note-5000"));
    // A prefix of the stored keys must not match, so the length has to count as well as the bytes.
    EXPECT_FALSE(index.find("note-"));
    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_FALSE(index.find("note-1"));
  }
}

TEST(PositionIndex, KeepsItsOwnCopyOfEachKey) {
  PositionIndex index;
  std::string key;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    key = "title " + std::to_string(i);
    EXPECT_FALSE(index.insert(key, i));
  }
  // Every key was passed through this one string, so an index holding views into it would fail the
  // lookups below.
  key = "changed";
  for (std::uint32_t i = 0; i < 1000; ++i) EXPECT_EQ(index.find("title " + std::to_string(i)), i);
  EXPECT_FALSE(index.find("changed"));
}

}  // namespace
}  // namespace insights

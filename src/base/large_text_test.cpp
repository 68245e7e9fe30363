#include "base/large_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ov {
namespace {

TEST(ReserveLargeText, GivesTheRoomAndKeepsTheText) {
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{100}, std::size_t{9} << 20}) {
    std::string text = "kept";
    reserve_large_text(text, bytes);
    EXPECT_GE(text.capacity(), bytes);
    EXPECT_EQ(text, "kept");
    const char* room = text.data();
    text.append(bytes > 4 ? bytes - 4 : 0, 'x');  // the whole room written, never moved
    if (bytes > 4) EXPECT_EQ(text.data(), room);
    EXPECT_EQ(text.size(), std::max<std::size_t>(bytes, 4));
  }
}

std::string pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
  return text;
}

// Pages are taken in while the text is written, behind and ahead of the
// writer: what was written stays as it was, and what is written after comes
// out whole.
TEST(RoomAhead, LeavesWhatIsWrittenAsItIs) {
  constexpr std::size_t kSize = RoomAhead::kAhead * 3 + 12345;
  const std::string expected = pattern(kSize);
  std::string text;
  reserve_large_text(text, kSize);
  // A first part written before the room is taken in at all.
  text.append(expected, 0, RoomAhead::kAhead / 2);
  {
    RoomAhead ahead(text);
    for (std::size_t at = text.size(); at < kSize; at += 100000) {
      text.append(expected, at, std::min<std::size_t>(100000, kSize - at));
      ahead.reached(text.size());
    }
    ahead.stop();
    ahead.stop();
    // Past the room once the taking in has stopped.
    text.append(expected);
  }
  ASSERT_EQ(text.size(), 2 * kSize);
  EXPECT_TRUE(text.compare(0, kSize, expected) == 0);
  EXPECT_TRUE(text.compare(kSize, kSize, expected) == 0);
}

TEST(RoomAhead, ASmallRoomIsLeftToItsWriter) {
  std::string text;
  reserve_large_text(text, 1000);
  RoomAhead ahead(text);
  text = "short";
  ahead.reached(text.size());
  EXPECT_EQ(text, "short");
}

}  // namespace
}  // namespace ov

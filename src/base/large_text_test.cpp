#include "base/large_text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ov

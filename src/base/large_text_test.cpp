#include "base/large_text.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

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
    if (bytes > 4) {
      EXPECT_EQ(text.data(), room);
    }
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

// Whether every page of `text`'s room from `from` to `to` is in memory.
bool pages_in(const std::string& text, std::size_t from, std::size_t to) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGE_SIZE));
  const auto first = (reinterpret_cast<std::uintptr_t>(text.data()) + from + page - 1) & ~(page - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(text.data()) + to) & ~(page - 1);
  std::vector<unsigned char> in((last - first) / page);
  if (::mincore(reinterpret_cast<void*>(first), last - first, in.data()) != 0) return false;
  return std::ranges::all_of(in, [](unsigned char flags) { return (flags & 1) != 0; });
}

// The pages are taken in as the writer goes on, whatever byte it has reached,
// until the room is taken in to a step past it (polled until a deadline).
TEST(RoomAhead, KeepsAStepAheadOfTheWriter) {
  std::string text;
  reserve_large_text(text, RoomAhead::kAhead * 4);
  RoomAhead ahead(text);
  for (const std::size_t reached : {std::size_t{4097}, RoomAhead::kAhead + 12345, 2 * RoomAhead::kAhead + 1}) {
    ahead.reached(reached);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pages_in(text, reached, reached + RoomAhead::kAhead - 8192) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    EXPECT_TRUE(pages_in(text, reached, reached + RoomAhead::kAhead - 8192))
        << "waited for the room to be taken in to a step past byte " << reached;
  }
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

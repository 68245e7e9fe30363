#include "profiles/sign_in_throttle.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace profiles {
namespace {

class Throttle : public ::testing::Test {
 protected:
  std::uint64_t now = 1'700'000'000'000;
  SignInThrottle throttle{[this] { return now; }};

  void fail(std::string_view name, int times) {
    for (int i = 0; i < times; ++i) throttle.note_failed_sign_in(name);
  }
};

TEST_F(Throttle, TheFifthFailureLocksTheNameForSixtySeconds) {
  fail("amy", 4);
  EXPECT_EQ(throttle.locked_seconds("amy"), std::nullopt);
  fail("amy", 1);
  const std::uint64_t lock_end = now + 60000;
  // (locked_until - now) div 1000 + 1: 61 in the lock's first millisecond, then 60 ... 1.
  EXPECT_EQ(throttle.locked_seconds("amy"), 61u);
  now += 1;
  EXPECT_EQ(throttle.locked_seconds("amy"), 60u);
  now = lock_end - 1000;
  EXPECT_EQ(throttle.locked_seconds("amy"), 2u);
  now = lock_end - 1;
  EXPECT_EQ(throttle.locked_seconds("amy"), 1u);
  now = lock_end;
  EXPECT_EQ(throttle.locked_seconds("amy"), std::nullopt);
}

TEST_F(Throttle, AfterALockTheCountStartsAgain) {
  fail("amy", 5);
  now += 60000;
  ASSERT_EQ(throttle.locked_seconds("amy"), std::nullopt);
  fail("amy", 4);
  EXPECT_EQ(throttle.locked_seconds("amy"), std::nullopt);
  fail("amy", 1);
  EXPECT_EQ(throttle.locked_seconds("amy"), 61u);
}

TEST_F(Throttle, ClearingForgetsTheCount) {
  fail("amy", 4);
  throttle.clear_failed_sign_ins("amy");
  fail("amy", 4);
  EXPECT_EQ(throttle.locked_seconds("amy"), std::nullopt);
  fail("amy", 1);
  EXPECT_EQ(throttle.locked_seconds("amy"), 61u);
}

TEST_F(Throttle, NamesAreCountedApartAndComparedByteForByte) {
  fail("amy", 5);
  fail("Amy", 4);
  EXPECT_EQ(throttle.locked_seconds("bob"), std::nullopt);
  EXPECT_EQ(throttle.locked_seconds("Amy"), std::nullopt);
  EXPECT_EQ(throttle.locked_seconds("amy "), std::nullopt);
  EXPECT_EQ(throttle.locked_seconds("amy"), 61u);
  // Clearing one name keeps the others where they were.
  throttle.clear_failed_sign_ins("amy");
  fail("Amy", 1);
  EXPECT_EQ(throttle.locked_seconds("Amy"), 61u);
}

TEST_F(Throttle, ConcurrentFailuresAllCount) {
  std::vector<std::thread> threads;
  for (int i = 0; i < 5; ++i) threads.emplace_back([this] { throttle.note_failed_sign_in("amy"); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(throttle.locked_seconds("amy"), 61u);
}

TEST(ThrottleClock, ReadsTheWallClockInMilliseconds) {
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const std::uint64_t read = SignInThrottle::wall_clock_milliseconds();
  EXPECT_GE(read, static_cast<std::uint64_t>(before));
  EXPECT_LT(read, static_cast<std::uint64_t>(before) + 10000);
}

}  // namespace
}  // namespace profiles

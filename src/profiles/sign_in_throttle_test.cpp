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

  using Outcome = SignInThrottle::Outcome;

  // Attempts checked and found wrong, one after another.
  void fail(std::string_view name, int times) {
    for (int i = 0; i < times; ++i) {
      auto attempt = throttle.reserve_attempt(name);
      ASSERT_TRUE(attempt) << name << " is locked";
      throttle.settle(*attempt, Outcome::Wrong);
    }
  }
  void succeed(std::string_view name) {
    auto attempt = throttle.reserve_attempt(name);
    ASSERT_TRUE(attempt) << name << " is locked";
    throttle.settle(*attempt, Outcome::Right);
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

TEST_F(Throttle, ASuccessForgetsTheCount) {
  fail("amy", 4);
  succeed("amy");
  EXPECT_EQ(throttle.size(), 0u);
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
  // A success of one name keeps the others where they were.
  now += 60000;
  succeed("amy");
  fail("Amy", 1);
  EXPECT_EQ(throttle.locked_seconds("Amy"), 61u);
}

TEST_F(Throttle, ConcurrentFailuresAllCount) {
  std::vector<std::thread> threads;
  for (int i = 0; i < 5; ++i) threads.emplace_back([this] { fail("amy", 1); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(throttle.locked_seconds("amy"), 61u);
}

TEST_F(Throttle, AnAttemptCountsFromItsReservationUntilItIsSettled) {
  // Five attempts under way: the fifth locks the name before any is checked.
  std::vector<SignInThrottle::Attempt> pending;
  for (int i = 0; i < 5; ++i) pending.push_back(throttle.reserve_attempt("amy").value());
  EXPECT_EQ(throttle.reserve_attempt("amy").error(), 61u);

  // Taken back, the fifth lifts its lock: four stay counted.
  throttle.settle(pending[4], Outcome::NotCounted);
  EXPECT_EQ(throttle.locked_seconds("amy"), std::nullopt);
  pending[4] = throttle.reserve_attempt("amy").value();
  EXPECT_EQ(throttle.locked_seconds("amy"), 61u);

  // A right password while others are still checked takes back only itself.
  throttle.settle(pending[0], Outcome::Right);
  EXPECT_EQ(throttle.locked_seconds("amy"), 61u);
  for (int i = 1; i < 5; ++i) throttle.settle(pending[i], Outcome::Wrong);
  EXPECT_EQ(throttle.locked_seconds("amy"), 61u);

  // Attempts that count nothing leave no entry behind.
  throttle.settle(throttle.reserve_attempt("bob").value(), Outcome::NotCounted);
  EXPECT_EQ(throttle.size(), 1u);
}

TEST_F(Throttle, TheTableStaysBoundedAndKeepsLocksInForce) {
  fail("admin", 5);
  fail("amy", 4);
  for (std::size_t i = 0; i < 3 * SignInThrottle::MAX_ENTRIES; ++i) fail("name" + std::to_string(i), 1);
  EXPECT_EQ(throttle.size(), SignInThrottle::MAX_ENTRIES);
  // The oldest counts go first; a name locked stays locked.
  EXPECT_EQ(throttle.locked_seconds("admin"), 61u);
  fail("amy", 4);
  EXPECT_EQ(throttle.locked_seconds("amy"), std::nullopt);
  // Once its lock has run out, a name holds nothing and makes room first.
  now += 60000;
  fail("newcomer", 1);
  EXPECT_EQ(throttle.size(), SignInThrottle::MAX_ENTRIES);
}

TEST(ThrottleClock, ReadsTheWallClockInMilliseconds) {
  const auto before =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const std::uint64_t read = SignInThrottle::wall_clock_milliseconds();
  EXPECT_GE(read, static_cast<std::uint64_t>(before));
  EXPECT_LT(read, static_cast<std::uint64_t>(before) + 10000);
}

}  // namespace
}  // namespace profiles

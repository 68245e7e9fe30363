/*
 * Runs whole sign-ins against a test database and compares the answered text. The attempt helper
 * goes through normalising, throttle, password check and login time in one call, so the order of
 * those steps shows in which message comes out. Time for the throttle is a plain number that tests
 * move forward by hand, so locks end without waiting. Loops of six tries recur because five
 * counted failures would lock the name: if the sixth gives the same answer, nothing was counted.
 */
#include "profiles/sign_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "testing/testing_profiles.h"
#include "testing/failing_writes.h"
#include "testing/sql.h"
#include "testing/waiting.h"
#include "text/clock.h"

namespace profiles {
namespace {

using testing_support::fail_writes;
using testing_support::run_sql;

constexpr const char* NO_MATCH = "That username and password do not match.";
constexpr const char* ENTER = "Enter your username and password.";
constexpr const char* DAMAGED = "This profile's password record is damaged; reset it from Profiles.";

class SignIn : public test_support::ProfilesFixture {
 protected:
  // The throttle reads this through its clock, in milliseconds; it stands still until a test adds
  // to it. Login times come from text::now_rfc3339 and do not follow it.
  std::uint64_t now = 1'700'000'000'000;
  SignInThrottle throttle{[this] { return now; }};

  std::string attempt(std::string_view username, std::string_view password) {
    auto result = sign_in(*db, throttle, username, password);
    return result ? "signed in as " + result->username : result.error();
  }
};

TEST_F(SignIn, FindsTheNormalisedNameAndUsesThePasswordAsTyped) {
  add_profile("kelvin", "member", " pass word ");
  struct Case {
    const char* username;
    const char* password;
    std::string expected;
  };
  const Case cases[] = {
      {"kelvin", " pass word ", "signed in as kelvin"},
      {"  KELVIN\t", " pass word ", "signed in as kelvin"},
      {"\u212aelvin", " pass word ", "signed in as kelvin"},  // the Kelvin sign lower-cases to k
      {"\u3000Kelvin\u00a0", " pass word ", "signed in as kelvin"},
      {"kelvin", "pass word", NO_MATCH},
      {"kelvin", " PASS WORD ", NO_MATCH},
  };
  for (const Case& c : cases) EXPECT_EQ(attempt(c.username, c.password), c.expected) << c.username;
}

TEST_F(SignIn, DottedCapitalIDoesNotFoldToPlainI) {
  add_profile("inci", "member", "password1");
  // U+0130 lower-cases to "i" followed by a combining dot, which no ASCII name holds.
  EXPECT_EQ(attempt("\u0130nci", "password1"), NO_MATCH);
  EXPECT_EQ(attempt("INCI", "password1"), "signed in as inci");
}

TEST_F(SignIn, EmptyInputIsRefusedAndNotCounted) {
  add_profile("amy", "member", "password1");
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(attempt("amy", ""), ENTER);
    EXPECT_EQ(attempt(" \t\u3000", "password1"), ENTER);
    EXPECT_EQ(attempt("", ""), ENTER);
  }
  // A blank is a password like any other.
  EXPECT_EQ(attempt("amy", " "), NO_MATCH);
  EXPECT_EQ(attempt("amy", "password1"), "signed in as amy");
}

TEST_F(SignIn, FiveWrongPasswordsLockTheNameEvenForTheRightOne) {
  add_profile("amy", "member", "password1");
  // The five spellings normalise to one name and share one count. The fifth still gets the
  // ordinary answer: it sets the lock but is itself checked.
  for (const char* name : {"amy", " AMY", "Amy ", "amy", "aMy"}) EXPECT_EQ(attempt(name, "wrong"), NO_MATCH);
  // The whole 60000 ms remain, and 60000 / 1000 + 1 = 61. One millisecond later 59999 / 1000 is 59
  // and the answer is 60; after 30000 more, 29999 / 1000 is 29 and it is 30.
  const std::string locked_61 = "Too many wrong passwords. Try again in 61 seconds.";
  EXPECT_EQ(attempt("amy", "password1"), locked_61);
  now += 1;
  EXPECT_EQ(attempt("AMY", "password1"), "Too many wrong passwords. Try again in 60 seconds.");
  now += 30000;
  EXPECT_EQ(attempt("amy", "wrong"), "Too many wrong passwords. Try again in 30 seconds.");
  // Refused attempts were not counted: the lock still ends 60 s after the fifth failure.
  now += 29999;
  // Now 60000 ms have passed and the clock equals the lock's end, which no longer counts as
  // locked.
  EXPECT_EQ(attempt("amy", "password1"), "signed in as amy");
}

TEST_F(SignIn, FourWrongThenRightClearsTheCount) {
  add_profile("amy", "member", "password1");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(attempt("amy", "wrong"), NO_MATCH);
  // This is the fifth in a row, so reserving it already sets a lock; settling it as right removes
  // the entry, lock and count together.
  EXPECT_EQ(attempt("amy", "password1"), "signed in as amy");
  // Had the success kept the old count of four, the first of these would be the fifth and lock the
  // name.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(attempt("amy", "wrong"), NO_MATCH);
  EXPECT_EQ(attempt("amy", "password1"), "signed in as amy");
}

TEST_F(SignIn, UnknownNamesAreLockedLikeWrongPasswords) {
  add_profile("amy", "member", "password1");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(attempt("Nobody", "whatever"), NO_MATCH);
  EXPECT_EQ(attempt("nobody", "whatever"), "Too many wrong passwords. Try again in 61 seconds.");
  // A lock on one name leaves the others alone.
  EXPECT_EQ(attempt("amy", "password1"), "signed in as amy");
}

TEST_F(SignIn, ADamagedRecordIsNeverAWrongPassword) {
  for (const char* hash : {"", "abc", "zz"}) {
    const std::string name = std::string("damaged") + std::to_string(std::strlen(hash));
    // The hash's length goes into the name so that the names differ: abc makes damaged3 and zz
    // makes damaged2.
    add_raw_profile(name, "member", hash, "salt", 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(attempt(name, "anything" + std::to_string(i)), DAMAGED) << hash;
    EXPECT_EQ(throttle.locked_seconds(name), std::nullopt);
  }
}

TEST_F(SignIn, NamesLongerThanAnyProfilesAreRefusedBeforeTheThrottle) {
  const std::string long_name(33, 'a');
  const struct {
    std::string username;
    std::string expected;
  } cases[] = {
      {long_name, "Keep usernames under 32 characters."},
      {std::string(1 << 20, 'x'), "Keep usernames under 32 characters."},
      {" " + std::string(32, 'a') + "\t", NO_MATCH},  // trimmed first
      {[] {
         // This letter takes two bytes in UTF-8, so the name is 64 bytes long but 32 characters,
         // the longest allowed.
         std::string e;
         for (int i = 0; i < 32; ++i) e += "\u00c9";
         return e;
       }(),
       NO_MATCH},  // counted in characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(attempt(c.username, "password1"), c.expected) << c.username.size();
  // Only the two names of 32 characters got as far as the throttle; the two longer ones left no
  // entry.
  EXPECT_EQ(throttle.size(), 2u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(attempt(long_name, "password1"), "Keep usernames under 32 characters.");
  EXPECT_EQ(throttle.size(), 2u);
}

TEST_F(SignIn, ParallelWrongPasswordsAreCheckedNoMoreThanFiveTimes) {
  // Key derivation at full cost, so the attempts really overlap.
  add_profile("amy", "member", "password1", PASSWORD_ROUNDS);
  constexpr int kWrong = 59;
  std::vector<std::string> answers(kWrong);
  std::latch start(kWrong);
  std::vector<std::thread> threads;
  for (int i = 0; i < kWrong; ++i) {
    threads.emplace_back([&, i] {
      // Holds the threads until all 59 have started, so they reach the throttle close together.
      start.arrive_and_wait();
      answers[i] = attempt("amy", "wrong" + std::to_string(i));
    });
  }
  // The right password, once the burst has locked the name, is refused too.
  ASSERT_TRUE(
      testing_support::eventually("the burst to lock amy", [&] { return throttle.locked_seconds("amy").has_value(); }));
  const std::string right = attempt("amy", "password1");
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(right, "Too many wrong passwords. Try again in 61 seconds.");
  // Five attempts were reserved before the lock took hold and went on to the password check; the
  // other 54 were turned away. The test clock stands still, so each of them hears 61.
  EXPECT_EQ(std::count(answers.begin(), answers.end(), NO_MATCH), 5);
  EXPECT_EQ(std::count(answers.begin(), answers.end(), "Too many wrong passwords. Try again in 61 seconds."),
            kWrong - 5);
}

TEST_F(SignIn, ASuccessRecordsTheSignInInTheAnsweredProfile) {
  const std::int64_t id = add_profile("amy", "admin", "password1");
  const auto before = text::now();
  const Profile profile = sign_in(*db, throttle, "amy", "password1").value();
  EXPECT_EQ(profile.id, id);
  ASSERT_TRUE(profile.last_login_at.has_value());
  const auto at = text::parse_rfc3339(*profile.last_login_at);
  ASSERT_TRUE(at.has_value()) << *profile.last_login_at;
  EXPECT_GE(*at, std::chrono::floor<std::chrono::seconds>(before));
  EXPECT_EQ(text_column(id, "last_login_at"), profile.last_login_at);
}

TEST_F(SignIn, StorageFailuresAreReportedAndNotCounted) {
  add_profile("amy", "member", "password1");
  run_sql(*db, "ALTER TABLE profiles RENAME TO gone");
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(attempt("amy", "wrong"), "Could not read that profile: no such table: profiles");
  }
  run_sql(*db, "ALTER TABLE gone RENAME TO profiles");
  EXPECT_EQ(attempt("amy", "password1"), "signed in as amy");

  // The password is right this time; only the write of the login time fails, and then no profile
  // is answered.
  fail_writes(*db, "profiles", "UPDATE OF last_login_at", "1", "read-only");
  EXPECT_EQ(attempt("amy", "password1"), "Could not record the sign-in: read-only");
}

TEST_F(SignIn, AProfileThatVanishesWhileSigningInIsReported) {
  add_profile("amy", "member", "password1");
  // The row goes between the password check and the reload.
  run_sql(*db,
          "CREATE TRIGGER vanish AFTER UPDATE OF last_login_at ON profiles BEGIN "
          "DELETE FROM profiles WHERE id = NEW.id; END");
  // The update itself succeeds, so the loss shows only when the profile is loaded again.
  EXPECT_EQ(attempt("amy", "password1"), "That profile disappeared while signing in.");
}

}  // namespace
}  // namespace profiles

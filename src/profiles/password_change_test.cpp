/*
 * Runs the password change and the reset against a test database and checks three things: the
 * sentence returned, the columns stored, and which password signs in afterwards. Signing in is the
 * proof that a stored record works, since it takes the path a user would. Several tests also
 * compare a column or the profile count after a refusal, to show that nothing was written.
 */
#include "profiles/password_change.h"

#include <gtest/gtest.h>

#include "profiles/bootstrap.h"
#include "profiles/password_store.h"
#include "profiles/profile_store.h"
#include "profiles/sign_in.h"
#include "testing/testing_profiles.h"
#include "testing/failing_writes.h"
#include "testing/sql.h"

namespace profiles {
namespace {

using testing_support::fail_writes;
using testing_support::run_sql;

// Written out here instead of using PROFILE_GONE, so a change to the wording users see fails the
// tests.
constexpr const char* GONE = "That profile no longer exists.";

class PasswordChange : public test_support::ProfilesFixture {
 protected:
  // Matches no password that the tests expect to be accepted; the refusals that need it use it in
  // its own or another letter case.
  const InitialPassword initial{std::string("Initial-Pass-1")};
  SignInThrottle throttle;

  // Folds every sign-in failure into false, whatever its cause. The throttle is shared by all
  // calls within one test, and the fixture gives each test a new one.
  bool signs_in(std::string_view name, std::string_view password) {
    return sign_in(*db, throttle, name, password).has_value();
  }
};

TEST_F(PasswordChange, AChangeStoresANewRecordAndClearsMustChange) {
  const std::int64_t id = add_profile("amy", "member", "old password", 7);
  // Sets the flag on every row, which here is the single profile, so the false read below must
  // come from the change.
  run_sql(*db, "UPDATE profiles SET must_change_password = 1");
  const Profile changed = change_own_password(*db, id, "old password", "new password", initial).value();
  EXPECT_FALSE(changed.must_change_password);
  // The literal count makes the test fail if new records are ever stored with another number of
  // rounds.
  EXPECT_EQ(int_column(id, "password_rounds"), 120000);
  EXPECT_TRUE(signs_in("amy", "new password"));
  EXPECT_FALSE(signs_in("amy", "old password"));
}

TEST_F(PasswordChange, ChecksComeInOrderAndWriteNothing) {
  const std::int64_t id = add_profile("alexandra", "member", "old password", 3);
  const std::string hash = text_column(id, "password_hash").value();
  struct Case {
    const char* current;
    const char* next;
    const char* expected;
  };
  // Each row gets one check further than the row before. "initial-PASS-1" is long enough but
  // equals the initial password once ASCII case is ignored; "Alexandra123" lower-cases to the
  // username plus "123"; the last row passes all the rules and fails on sameness alone.
  const Case cases[] = {
      // The current password is checked before the new one is looked at.
      {"wrong password", "short", "Your current password is not right."},
      {"old password", "short", "Use at least 8 characters. The default password is not allowed."},
      {"old password", "initial-PASS-1", "That password is the default and cannot be kept. Choose something else."},
      {"old password", "Alexandra123", "That password is your username. Choose something private."},
      {"old password", "old password", "The new password has to be different from the old one."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(change_own_password(*db, id, c.current, c.next, initial).error(), c.expected) << c.next;
  }
  // One comparison after the loop covers all five refusals, since a write by any of them would
  // have brought a new salt and so a new hash.
  EXPECT_EQ(text_column(id, "password_hash"), hash);
  // Wrong current passwords are not counted by the sign-in throttle.
  EXPECT_TRUE(signs_in("alexandra", "old password"));
}

// Sameness is a byte comparison, unlike the initial-password rule, which ignores ASCII case.
TEST_F(PasswordChange, ANewPasswordDifferingOnlyInCaseIsAccepted) {
  const std::int64_t id = add_profile("amy", "member", "old password", 3);
  EXPECT_TRUE(change_own_password(*db, id, "old password", "Old Password", initial).has_value());
  EXPECT_TRUE(signs_in("amy", "Old Password"));
}

TEST_F(PasswordChange, TheBootstrapAdministratorCannotKeepTheInitialPassword) {
  // The table starts empty, so the administrator created here gets id 1, which the calls below use
  // directly.
  ASSERT_TRUE(ensure_admin_profile(*db, initial, "initial_admin_password").has_value());
  // The rules come before the sameness test.
  EXPECT_EQ(change_own_password(*db, 1, "Initial-Pass-1", "Initial-Pass-1", initial).error(),
            "That password is the default and cannot be kept. Choose something else.");
  EXPECT_FALSE(change_own_password(*db, 1, "Initial-Pass-1", "Chosen by me", initial).value().must_change_password);
}

TEST_F(PasswordChange, ADamagedRecordCannotBeChangedButCanBeReset) {
  // "not hex" cannot be decoded, so the check answers damaged before any key is derived, and the
  // current password given below has no influence.
  const std::int64_t id = add_raw_profile("amy", "member", "not hex", "salt", 1);
  EXPECT_EQ(change_own_password(*db, id, "anything", "new password", initial).error(),
            "This profile's password record is damaged; reset it from Profiles.");
  // The reset takes just the username from the profile and overwrites the hash and salt, after
  // which sign-in works again.
  const Profile reset = reset_profile_password(*db, id, "fresh password", initial).value();
  EXPECT_TRUE(reset.must_change_password);
  EXPECT_TRUE(signs_in("amy", "fresh password"));
}

TEST_F(PasswordChange, MissingProfiles) {
  EXPECT_EQ(change_own_password(*db, 5, "old password", "new password", initial).error(), GONE);
  EXPECT_EQ(reset_profile_password(*db, 5, "new password", initial).error(), GONE);
  // The count shows that neither call created a row for the unknown id.
  EXPECT_EQ(profiles::count_profiles(*db).value(), 0);
}

TEST_F(PasswordChange, ResetSetsMustChangeAndAFreshSaltEachTime) {
  const std::int64_t id = add_profile("amy", "admin", "old password", 3);
  EXPECT_EQ(reset_profile_password(*db, id, "short", initial).error(),
            "Use at least 8 characters. The default password is not allowed.");
  // "amy123" is the username plus "123", but with 6 characters it meets the length rule first and
  // gets that sentence.
  EXPECT_EQ(reset_profile_password(*db, id, "amy123", initial).error(),
            "Use at least 8 characters. The default password is not allowed.");
  EXPECT_TRUE(reset_profile_password(*db, id, "same password", initial).value().must_change_password);
  const std::string first_salt = text_column(id, "password_salt").value();
  const std::string first_hash = text_column(id, "password_hash").value();
  // A reset never compares with the old password.
  EXPECT_TRUE(reset_profile_password(*db, id, "same password", initial).has_value());
  // The password is the same both times, so the differing hash comes from the new salt.
  EXPECT_NE(text_column(id, "password_salt"), first_salt);
  EXPECT_NE(text_column(id, "password_hash"), first_hash);
  EXPECT_TRUE(signs_in("amy", "same password"));
}

// Calls the store directly, because the change and the reset stop at loading the profile and would
// never reach it with a missing id.
TEST_F(PasswordChange, StoringForAMissingIdWritesNothing) {
  EXPECT_EQ(store_profile_password(*db, 77, "new password", false).error(), GONE);
  EXPECT_EQ(profiles::count_profiles(*db).value(), 0);
}

TEST_F(PasswordChange, StorageFailuresAreReported) {
  const std::int64_t id = add_profile("amy", "member", "old password", 3);
  // Makes updates of the hash column fail with "nope". Reads still work, so both functions pass
  // their checks and fail at the store, which puts its own sentence in front of the cause.
  fail_writes(*db, "profiles", "UPDATE OF password_hash", "1", "nope");
  EXPECT_EQ(change_own_password(*db, id, "old password", "new password", initial).error(),
            "Could not save the new password: nope");
  EXPECT_EQ(reset_profile_password(*db, id, "new password", initial).error(), "Could not save the new password: nope");
  // With the table gone the first step, loading the profile, fails, and the answer is the read
  // error, not the missing-profile sentence.
  run_sql(*db, "DROP TABLE profiles");
  EXPECT_EQ(change_own_password(*db, id, "old password", "new password", initial).error(),
            "Could not read that profile: no such table: profiles");
}

}  // namespace
}  // namespace profiles

/*
 * Checks the first start against the database: what the bootstrap row contains, when it is not
 * created, and how the first-run flag follows sign-ins. The flag depends on recorded sign-ins
 * rather than on the number of rows, so several tests pair it with a count to show the two moving
 * separately. Rows are inspected both as profiles and as raw columns. Storage faults come from a
 * dropped table or an injected trigger.
 */
#include "profiles/bootstrap.h"

#include <gtest/gtest.h>

#include "profiles/initial_password.h"
#include "profiles/password_rules.h"
#include "profiles/profile_store.h"
#include "profiles/sign_in.h"
#include "testing/testing_profiles.h"
#include "testing/failing_writes.h"
#include "testing/sql.h"
#include "text/clock.h"

namespace profiles {
namespace {

using testing_support::fail_writes;
using testing_support::run_sql;

class Bootstrap : public test_support::ProfilesFixture {
 protected:
  const InitialPassword initial{std::string("First-Start-Pass")};
  // Only ever quoted in a message: `ensure_admin_profile` takes the password as an argument and
  // does not open this path.
  const std::filesystem::path password_file = "/home/amy/.config/com.ostravellium.pro/initial_admin_password";
};

TEST_F(Bootstrap, ANewDatabaseGetsOneAdministratorWhoMustChangeThePassword) {
  ASSERT_TRUE(ensure_admin_profile(*db, initial, password_file).has_value());
  ASSERT_EQ(profiles::count_profiles(*db).value(), 1);

  // The first row of the empty table gets id 1, which the raw column checks below rely on as well.
  // The first `value()` unwraps the outcome, the second the optional profile.
  const Profile admin = profiles::get_profile(*db, 1).value().value();
  EXPECT_EQ(admin.username, "admin");
  EXPECT_EQ(admin.display_name, "Administrator");
  EXPECT_EQ(admin.role, "admin");
  EXPECT_EQ(admin.features, std::nullopt);
  EXPECT_TRUE(admin.must_change_password);
  EXPECT_EQ(admin.last_login_at, std::nullopt);
  // The time must both parse and be written with a numeric UTC offset; a "Z" ending would parse
  // but fail the next check.
  EXPECT_TRUE(text::parse_rfc3339(admin.created_at).has_value()) << admin.created_at;
  EXPECT_TRUE(admin.created_at.ends_with("+00:00")) << admin.created_at;

  // NULL, not "[]": the bootstrap administrator has made no feature choice.
  EXPECT_EQ(text_column(1, "features"), std::nullopt);
  EXPECT_EQ(int_column(1, "password_rounds"), 120000);
  EXPECT_EQ(int_column(1, "must_change_password"), 1);
  const std::string salt = text_column(1, "password_salt").value();
  const std::string hash = text_column(1, "password_hash").value();
  EXPECT_EQ(salt.size(), 32u);
  EXPECT_EQ(hash.size(), 64u);
  // The value itself is stored nowhere in the row.
  const std::string row = db->locked([](db::Connection& conn) {
                              // SQL's || yields NULL as soon as one operand is NULL, so the
                              // nullable features and last sign-in columns are left out of the
                              // joined text; including them would leave nothing to search.
                              return conn.query_one(
                                  "SELECT username || display_name || role || password_hash || password_salt || "
                                  "created_at FROM profiles",
                                  {}, [](const db::Row& r) { return r.text(0); });
                            }).value();
  EXPECT_EQ(row.find("First-Start-Pass"), std::string::npos);

  // A profile exists but nobody has used it, so this is still a first run.
  EXPECT_EQ(read_profiles_bootstrap(*db).value(), (ProfilesBootstrap{true, 1}));
}

TEST_F(Bootstrap, SigningInWithTheInitialPasswordWorksAndEndsTheFirstRun) {
  ASSERT_TRUE(ensure_admin_profile(*db, initial, password_file).has_value());
  SignInThrottle throttle;
  const Profile admin = sign_in(*db, throttle, "admin", "First-Start-Pass").value();
  // Signing in ends the first run but does not lift the duty to change the password; these are
  // separate facts.
  EXPECT_TRUE(admin.must_change_password);
  EXPECT_EQ(read_profiles_bootstrap(*db).value(), (ProfilesBootstrap{false, 1}));
  // Keeping the initial password, in any letter case, is refused.
  EXPECT_EQ(check_password_rules("FIRST-START-PASS", "admin", initial).error(),
            "That password is the default and cannot be kept. Choose something else.");
}

// Later starts succeed with a different initial password and with none at all, because a table
// that has rows returns before the setting is looked at. The unchanged hash proves that a new
// value does not reset the administrator's password.
TEST_F(Bootstrap, ALaterStartChangesNothing) {
  ASSERT_TRUE(ensure_admin_profile(*db, initial, password_file).has_value());
  const std::string created_at = text_column(1, "created_at").value();
  const std::string hash = text_column(1, "password_hash").value();
  ASSERT_TRUE(ensure_admin_profile(*db, InitialPassword(std::string("Another-Value")), password_file).has_value());
  ASSERT_TRUE(ensure_admin_profile(*db, InitialPassword(), password_file).has_value());
  EXPECT_EQ(profiles::count_profiles(*db).value(), 1);
  EXPECT_EQ(text_column(1, "created_at"), created_at);
  EXPECT_EQ(text_column(1, "password_hash"), hash);
}

// Only the number of rows decides. With one member and no admin the call succeeds and adds nobody.
TEST_F(Bootstrap, ProfilesWithoutAnAdministratorGetNone) {
  add_profile("amy", "member", "x");
  ASSERT_TRUE(ensure_admin_profile(*db, initial, password_file).has_value());
  EXPECT_EQ(profiles::count_profiles(*db).value(), 1);
  EXPECT_EQ(profiles::count_admins(*db).value(), 0);
  EXPECT_EQ(read_profiles_bootstrap(*db).value(), (ProfilesBootstrap{true, 1}));
}

TEST_F(Bootstrap, WithoutAnInitialPasswordNothingIsCreated) {
  // An empty table and no password is the one combination that fails without any storage error.
  auto made = ensure_admin_profile(*db, InitialPassword(), password_file);
  ASSERT_FALSE(made.has_value());
  EXPECT_EQ(made.error(),
            "No initial admin password was supplied; set the environment variable OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD "
            "or write the password to the file /home/amy/.config/com.ostravellium.pro/initial_admin_password, then "
            "start the program again and sign in as \"admin\" with it.");
  EXPECT_EQ(profiles::count_profiles(*db).value(), 0);
  // An empty value is none.
  EXPECT_FALSE(ensure_admin_profile(*db, InitialPassword(std::string()), password_file).has_value());
  // With no rows there are no sign-ins either, so first_run is true next to a count of 0.
  EXPECT_EQ(read_profiles_bootstrap(*db).value(), (ProfilesBootstrap{true, 0}));
}

// Nothing remembers that the first run ended; it is worked out from the rows present. Amy is the
// only one with a sign-in time, so deleting her leaves Bob, who never signed in, and the flag
// turns true again.
TEST_F(Bootstrap, FirstRunLastsUntilSomeoneSignsInAndReturnsWhenTheyAreGone) {
  const std::int64_t amy = add_profile("amy", "member", "x");
  add_profile("bob", "admin", "x");
  EXPECT_EQ(read_profiles_bootstrap(*db).value(), (ProfilesBootstrap{true, 2}));
  ASSERT_EQ(profiles::set_last_login(*db, amy, text::now_rfc3339()).value(), 1u);
  EXPECT_EQ(read_profiles_bootstrap(*db).value(), (ProfilesBootstrap{false, 2}));
  ASSERT_EQ(profiles::delete_profile_row(*db, amy).value(), 1u);
  EXPECT_EQ(read_profiles_bootstrap(*db).value(), (ProfilesBootstrap{true, 1}));
}

TEST_F(Bootstrap, StorageFailuresBecomeMessages) {
  // Both functions begin by counting rows, so a missing table gives them the same message.
  run_sql(*db, "DROP TABLE profiles");
  EXPECT_EQ(ensure_admin_profile(*db, initial, password_file).error(),
            "Could not read the profiles: no such table: profiles");
  EXPECT_EQ(read_profiles_bootstrap(*db).error(), "Could not read the profiles: no such table: profiles");
}

TEST_F(Bootstrap, AFailedInsertIsReportedAndLeavesTheTableEmpty) {
  // A trigger stands in for a failing insert.
  fail_writes(*db, "profiles", "INSERT", "1", "disk says no");
  // The trigger affects inserts only, so the count before it succeeds and the error carries the
  // creation prefix instead of the reading one.
  EXPECT_EQ(ensure_admin_profile(*db, initial, password_file).error(),
            "Could not create the admin profile: disk says no");
  run_sql(*db, "DROP TRIGGER injected_INSERT_profiles");
  EXPECT_EQ(profiles::count_profiles(*db).value(), 0);
}

}  // namespace
}  // namespace profiles

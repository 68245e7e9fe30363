// The operations of the profile commands: the blocking jobs, the session
// they sign in to, and the administration calls the commands make.
#include "profiles/profile_jobs.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/outcome.h"
#include "json/list_writer.h"
#include "profiles/administration.h"
#include "profiles/bootstrap.h"
#include "profiles/profile_store.h"
#include "testing/testing_profiles.h"
#include "testing/sql.h"

namespace profiles {
namespace {

using List = std::vector<std::string>;
using testing_support::run_sql;

class ProfileCommands : public test_support::ProfilesFixture {
 protected:
  // The order matters: ann is inserted first, and a test below addresses her row as id 1 in plain
  // SQL.
  ProfileCommands() {
    admin = add_profile("ann", "admin", "ann password");
    member = add_profile("amy", "member", "amy password");
  }

  // Runs each job on a thread of its own and waits, as the blocking pool does.
  static ov::Outcome<ov::Outcome<Profile>> on_other_thread(ProfileJob job) {
    // The preset error would surface in an assertion if the job's result were never assigned.
    ov::Outcome<Profile> outcome = std::unexpected(std::string("never ran"));
    // An exception leaving the job here would end the process through std::terminate, so this
    // runner does not produce the outer failure; `cancelled` stands in for that case.
    std::thread worker([&] { outcome = job(); });
    // Joining before the read keeps the worker's write and the return from racing, and keeps the
    // captured locals alive while the job runs.
    worker.join();
    return outcome;
  }
  // A runtime whose job was cancelled.
  static ov::Outcome<ov::Outcome<Profile>> cancelled(ProfileJob) {
    // Fails in the outer layer without calling the job, so none of the job's database work
    // happens.
    return std::unexpected(std::string("task 7 was cancelled"));
  }

  // Goes through the real job path with the fixture's shared session and throttle, so consecutive
  // calls in a test build on each other's state.
  ov::Outcome<Profile> login(std::string_view username, std::string_view password) {
    return sign_in_to_session(db, session, throttle, username, password, on_other_thread);
  }

  std::int64_t admin = 0;
  std::int64_t member = 0;
  Session session;
  const InitialPassword initial{std::string("Initial-Pass-1")};
  // Declared before the throttle whose clock reads it. No test here advances it, so the throttle
  // sees one constant time.
  std::uint64_t now = 1'700'000'000'000;
  SignInThrottle throttle{[this] { return now; }};
};

TEST_F(ProfileCommands, LoginStoresTheSessionAndSessionAnswersTheStoredProfile) {
  // The padded, upper-case name still finds ann because the lookup normalises it first.
  const Profile signed_in = login("  ANN ", "ann password").value();
  EXPECT_EQ(signed_in.id, admin);
  EXPECT_EQ(session.profile_id(), admin);
  // The row changes behind the session's back; the new name in the answer shows that the profile
  // is read afresh from the database by id.
  run_sql(*db, "UPDATE profiles SET display_name = 'Ann Changed' WHERE id = 1");
  EXPECT_EQ(session_profile(session, *db).value()->display_name, "Ann Changed");
  EXPECT_EQ(read_profiles_bootstrap(*db).value(), (ProfilesBootstrap{false, 2}));

  // A second sign-in replaces the first; a failed one keeps it.
  EXPECT_EQ(login("amy", "amy password").value().id, member);
  EXPECT_EQ(session.profile_id(), member);
  // The job completes here but its inner result is an error, so the sign-in returns before storing
  // and amy's id stays.
  EXPECT_EQ(login("ann", "wrong").error(), "That username and password do not match.");
  EXPECT_EQ(session.profile_id(), member);

  session.clear();
  EXPECT_EQ(session.profile_id(), std::nullopt);
  EXPECT_EQ(session_profile(session, *db).value(), std::nullopt);
  // Signing out does not bring the first run back.
  EXPECT_EQ(read_profiles_bootstrap(*db).value(), (ProfilesBootstrap{false, 2}));
}

// A deleted row makes the session answer no profile without clearing the id it holds. Dropping the
// table then shows that a storage failure is reported as an error and is not mistaken for a
// missing profile.
TEST_F(ProfileCommands, SessionOfARemovedProfileIsNullAndStays) {
  session.store(member);
  ASSERT_EQ(profiles::delete_profile_row(*db, member).value(), 1u);
  EXPECT_EQ(session_profile(session, *db).value(), std::nullopt);
  EXPECT_EQ(session.profile_id(), member);
  run_sql(*db, "DROP TABLE profiles");
  EXPECT_EQ(session_profile(session, *db).error(), "Could not read that profile: no such table: profiles");
}

// The passwords given are valid where one is checked, so the errors can come only from the runner.
// Each operation has its own prefix in front of the same cause.
TEST_F(ProfileCommands, JobsThatDoNotCompleteAnswerTheCommandsOwnText) {
  session.store(admin);
  EXPECT_EQ(sign_in_to_session(db, session, throttle, "amy", "amy password", cancelled).error(),
            "The sign-in could not run: task 7 was cancelled");
  // Ann's id survives because the failed run returns before amy's could be stored.
  EXPECT_EQ(session.profile_id(), admin);
  NewProfile bob{"bob", "", "good password", "member", std::nullopt};
  EXPECT_EQ(create_profile_in_job(db, bob, initial, cancelled).error(),
            "The profile could not be created: task 7 was cancelled");
  EXPECT_EQ(
      change_own_password_in_job(db, *session.profile_id(), "ann password", "new password", initial, cancelled).error(),
      "The password change could not run: task 7 was cancelled");
  EXPECT_EQ(reset_password_in_job(db, member, "new password", initial, cancelled).error(),
            "The password reset could not run: task 7 was cancelled");
}

TEST_F(ProfileCommands, ListAnswersNoPasswordField) {
  session.store(admin);
  const std::string text = json::list_text(list_profiles(*db).value());
  EXPECT_EQ(text.find("password_hash"), std::string::npos);
  EXPECT_EQ(text.find("password_salt"), std::string::npos);
  EXPECT_EQ(text.find("password_rounds"), std::string::npos);
  // Ann leads because administrators sort first; by username alone amy would come before her.
  EXPECT_TRUE(text.starts_with(R"([{"id":1,"username":"ann",)")) << text;
}

TEST_F(ProfileCommands, CreateRunsAsAJobForAnAdministrator) {
  session.store(admin);
  // The name is stored as "bob", and since the second call sends the same untrimmed text, the
  // duplicate is recognised in the normal form.
  NewProfile bob{"  Bob ", "", "good password", "member", std::nullopt};
  const Profile made = create_profile_in_job(db, bob, initial, on_other_thread).value();
  EXPECT_EQ(made.username, "bob");
  // Features left out at creation stay absent, which is distinct from an empty list.
  EXPECT_EQ(made.features, std::nullopt);
  EXPECT_EQ(create_profile_in_job(db, bob, initial, on_other_thread).error(),
            "There is already a profile called \u201cbob\u201d.");
  EXPECT_EQ(login("bob", "good password").value().id, made.id);
}

TEST_F(ProfileCommands, DeleteRefusesOnesOwnProfile) {
  // With zed as a second administrator, the refusal below cannot be put down to ann being the last
  // one.
  const std::int64_t zed = add_profile("zed", "admin", "x");
  session.store(admin);
  EXPECT_EQ(delete_other_profile(*db, *session.profile_id(), admin).error(),
            "You cannot delete the profile you are signed in with.");
  EXPECT_TRUE(delete_other_profile(*db, *session.profile_id(), zed).has_value());
  EXPECT_TRUE(delete_other_profile(*db, *session.profile_id(), member).has_value());
  // The same id a second time matches no row and is answered as an error, not as a silent success.
  EXPECT_EQ(delete_other_profile(*db, *session.profile_id(), member).error(), "That profile no longer exists.");
  // Three profiles existed and two were deleted, so ann's alone remains.
  EXPECT_EQ(profiles::count_profiles(*db).value(), 1);
}

TEST_F(ProfileCommands, UpdateByAnAdministratorKeepsOrReplacesFeatures) {
  session.store(admin);
  // Gives the member a list to lose, so that the next two updates can tell keeping from replacing.
  ASSERT_EQ(profiles::write_profile_features(*db, member, {"notes"}).value(), 1u);
  EXPECT_EQ(update_profile(*db, member, "Amy", "member", std::nullopt).value().features, List{"notes"});
  // An empty list is a value of its own: it replaces "notes", where nullopt on the line above kept
  // it.
  EXPECT_EQ(update_profile(*db, member, "Amy", "member", List{}).value().features, List{});
  // Demoting oneself works while another administrator exists; the next admin command is refused.
  ASSERT_TRUE(update_profile(*db, member, "Amy", "admin", std::nullopt).has_value());
  EXPECT_EQ(update_profile(*db, admin, "Ann", "member", std::nullopt).value().role, "member");
  EXPECT_EQ(session.profile_id(), admin);
  // The session still holds ann's id, but the role is taken from the database, so her demotion
  // counts at once without a new sign-in.
  EXPECT_EQ(test_support::signed_in_admin(session, *db).error(), "Only an admin can do that.");
}

TEST_F(ProfileCommands, SetFeaturesChangesTheAdministratorsOwnProfile) {
  session.store(admin);
  // Three entries go in and two come out: "Notes" is dropped beside "notes", and " graph " loses
  // its spaces.
  const Profile changed = set_profile_features(*db, *session.profile_id(), {"notes", "Notes", " graph "}).value();
  EXPECT_EQ(changed.id, admin);
  EXPECT_EQ(changed.features, (List{"notes", "graph"}));
  // Clearing yields an empty list, not nullopt; the member's untouched profile below still has
  // nullopt.
  EXPECT_EQ(set_profile_features(*db, *session.profile_id(), {}).value().features, List{});
  EXPECT_EQ(profiles::get_profile(*db, member).value()->features, std::nullopt);
}

TEST_F(ProfileCommands, ChangePasswordIsForTheSignedInProfile) {
  ASSERT_TRUE(login("amy", "amy password").has_value());
  // The refusal comes from inside a job that completed, so the message has no "could not run"
  // prefix.
  EXPECT_EQ(
      change_own_password_in_job(db, *session.profile_id(), "wrong", "new password", initial, on_other_thread).error(),
      "Your current password is not right.");
  const Profile changed =
      change_own_password_in_job(db, *session.profile_id(), "amy password", "new password", initial, on_other_thread)
          .value();
  EXPECT_EQ(changed.id, member);
  EXPECT_FALSE(changed.must_change_password);
  EXPECT_EQ(session.profile_id(), member);  // still signed in
  // Signing in again proves that the new hash and salt were really written, beyond what the
  // returned profile shows.
  EXPECT_TRUE(login("amy", "new password").has_value());
}

TEST_F(ProfileCommands, ResetPasswordByAnAdministrator) {
  session.store(admin);
  const Profile reset = reset_password_in_job(db, member, "reset password", initial, on_other_thread).value();
  EXPECT_EQ(reset.id, member);
  EXPECT_TRUE(reset.must_change_password);
  // No profile has id 99, so the reset answers the missing-profile text.
  EXPECT_EQ(reset_password_in_job(db, 99, "reset password", initial, on_other_thread).error(),
            "That profile no longer exists.");
  // The administrator's own profile too.
  EXPECT_TRUE(
      reset_password_in_job(db, admin, "own reset pass", initial, on_other_thread).value().must_change_password);
  EXPECT_EQ(session.profile_id(), admin);
  // Signing in with the reset password works but does not lift the flag. This comes last because
  // it replaces ann's id in the session with amy's.
  EXPECT_TRUE(login("amy", "reset password").value().must_change_password);
}

}  // namespace
}  // namespace profiles

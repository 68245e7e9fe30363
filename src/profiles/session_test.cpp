/*
 * Checks the session's stored id and the guards that turn it into a profile. The first two tests
 * use a bare Session without a database. The Guards tests pair a Session with the fixture's
 * database, change the stored row behind the session's back, and look at what the next check
 * answers.
 */
#include "profiles/session.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "profiles/profile_store.h"
#include "testing/testing_profiles.h"
#include "testing/sql.h"

namespace profiles {
namespace {

using testing_support::run_sql;

TEST(SessionState, StartsEmptyAndKeepsTheLatestId) {
  Session session;
  EXPECT_EQ(session.profile_id(), std::nullopt);
  session.store(3);
  session.store(5);
  EXPECT_EQ(session.profile_id(), 5);
  session.clear();
  EXPECT_EQ(session.profile_id(), std::nullopt);
}

TEST(SessionState, IsSafeToUseFromSeveralThreads) {
  Session session;
  std::vector<std::thread> threads;
  for (int t = 1; t <= 4; ++t) {
    threads.emplace_back([&session, t] {
      for (int i = 0; i < 1000; ++i) {
        session.store(t);
        (void)session.profile_id();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const auto id = session.profile_id();
  ASSERT_TRUE(id.has_value());
  // Which thread stores last is not fixed, so any id from 1 to 4 is right; another value would
  // mean a torn or stray write.
  EXPECT_GE(*id, 1);
  EXPECT_LE(*id, 4);
}

class Guards : public test_support::ProfilesFixture {
 protected:
  Session session;
};

TEST_F(Guards, NobodySignedIn) {
  EXPECT_EQ(require_signed_in(session, *db).error(), "Sign in first.");
  // The missing sign-in is reported before any question of role.
  EXPECT_EQ(test_support::signed_in_admin(session, *db).error(), "Sign in first.");
}

TEST_F(Guards, ReloadTheSignedInProfileEachTime) {
  const std::int64_t id = add_profile("amy", "admin", "x");
  session.store(id);
  EXPECT_EQ(require_signed_in(session, *db).value().display_name, "amy");
  EXPECT_EQ(test_support::signed_in_admin(session, *db).value().id, id);
  // A change of role shows at the next check.
  run_sql(*db, "UPDATE profiles SET role = 'member', display_name = 'Amy' WHERE id = 1");
  EXPECT_EQ(require_signed_in(session, *db).value().display_name, "Amy");
  EXPECT_EQ(test_support::signed_in_admin(session, *db).error(), "Only an admin can do that.");
}

TEST_F(Guards, OnlyTheExactRoleAdminIsAnAdministrator) {
  session.store(add_profile("amy", "Admin", "x"));
  EXPECT_EQ(test_support::signed_in_admin(session, *db).error(), "Only an admin can do that.");
}

TEST_F(Guards, AProfileThatIsGone) {
  const std::int64_t id = add_profile("amy", "admin", "x");
  session.store(id);
  ASSERT_EQ(profiles::delete_profile_row(*db, id).value(), 1u);
  EXPECT_EQ(require_signed_in(session, *db).error(), "That profile no longer exists.");
  // The row once said admin, but the missing row is reported, not a missing role.
  EXPECT_EQ(test_support::signed_in_admin(session, *db).error(), "That profile no longer exists.");
  // The guards never change the session.
  EXPECT_EQ(session.profile_id(), id);
}

TEST_F(Guards, AReadFailure) {
  // An id must be set, or the guard would stop at "Sign in first." before any query. No row needs
  // to have it, since the missing table fails the read first.
  session.store(1);
  run_sql(*db, "DROP TABLE profiles");
  EXPECT_EQ(require_signed_in(session, *db).error(), "Could not read that profile: no such table: profiles");
}

}  // namespace
}  // namespace profiles

/*
 * Exercises the create, update, list, delete and feature-setting calls against the database
 * supplied by the shared fixture. Refusals are compared as whole sentences, so changing the
 * wording of a message in the code under test breaks a test here. Most tests seed rows with
 * `add_profile`, which bypasses the creation rules under test, and then read the result back
 * through the returned profile, the store functions or the raw columns. Storage errors are
 * provoked with triggers, with `fail_writes` or by dropping the table, which shows which step of
 * an operation reports which prefix.
 */
#include "profiles/administration.h"

#include <gtest/gtest.h>

#include "profiles/profile_store.h"
#include "profiles/sign_in.h"
#include "testing/testing_profiles.h"
#include "testing/failing_writes.h"
#include "testing/sql.h"

namespace profiles {
namespace {

using List = std::vector<std::string>;
using testing_support::fail_writes;
using testing_support::run_sql;

class Administration : public test_support::ProfilesFixture {
 protected:
  // Passed to creation as the value no new profile may take as its password. The comparison
  // ignores ASCII case, which is why the table below can offer "INITIAL-pass-1" and still expect a
  // refusal.
  const InitialPassword initial{std::string("Initial-Pass-1")};

  // The defaults pass the rules by themselves, so a case only spells out the field it is about.
  // `features` left at nullopt means that no list was chosen, which is stored differently from an
  // empty list.
  NewProfile new_profile(std::string username, std::string display_name = "", std::string password = "good password",
                         std::string role = "member", std::optional<List> features = std::nullopt) {
    return NewProfile{std::move(username), std::move(display_name), std::move(password), std::move(role),
                      std::move(features)};
  }

  // Flattens success and failure into one string, so a table can hold either as its expected
  // value. The "created " prefix keeps a success from being mistaken for a message, and the name
  // after it is the stored one, not the one typed.
  std::string create(const NewProfile& profile) {
    auto created = create_profile(*db, profile, initial);
    return created ? "created " + created->username : created.error();
  }
};

// Each refusal stops at the first rule that fails, so a profile breaking several rules shows their
// order. The last row has a 61-character display name, a one-character password and an unknown
// role, and only the display name is reported.
TEST_F(Administration, CreateChecksItsRulesInOrder) {
  struct Case {
    NewProfile profile;
    std::string expected;
  };
  // User names are trimmed before they are measured, so three blanks count as too short. The name
  // "a b c ... q" has 17 letters and 16 spaces, 33 characters, and so meets the length rule before
  // its spaces are looked at. Roles are neither trimmed nor folded: "Member" and " admin" are both
  // refused.
  const Case cases[] = {
      {new_profile("ab"), "Usernames need at least 3 characters."},
      {new_profile("   "), "Usernames need at least 3 characters."},
      {new_profile(std::string(33, 'a')), "Keep usernames under 32 characters."},
      // The length rules come before the character rule.
      {new_profile("a b c d e f g h i j k l m n o p q"), "Keep usernames under 32 characters."},
      {new_profile("a b"), "Use letters, numbers, dots, dashes or underscores only."},
      {new_profile("caf\u00e9"), "Use letters, numbers, dots, dashes or underscores only."},
      // U+0130 lower-cases to "i" and a combining dot.
      {new_profile("\u0130nci"), "Use letters, numbers, dots, dashes or underscores only."},
      {new_profile("amy", std::string(61, 'x')), "Keep the display name under 60 characters."},
      {new_profile("amy", "", "good password", "Member"), "A profile is either an admin or a member."},
      {new_profile("amy", "", "good password", " admin"), "A profile is either an admin or a member."},
      {new_profile("amy", "", "short"), "Use at least 8 characters. The default password is not allowed."},
      {new_profile("amy", "", "INITIAL-pass-1"),
       "That password is the default and cannot be kept. Choose something else."},
      {new_profile("amybobcat", "", "AmyBobcat123"), "That password is your username. Choose something private."},
      // A display name that is too long is told before a bad role or password.
      {new_profile("amy", std::string(61, 'x'), "x", "boss"), "Keep the display name under 60 characters."},
  };
  // The user name is streamed so that a failing row can be told from the others.
  for (const Case& c : cases) EXPECT_EQ(create(c.profile), c.expected) << c.profile.username;
  // The checks come before the insert: after all the refused cases the table is still empty.
  EXPECT_EQ(profiles::count_profiles(*db).value(), 0);
}

// Trimming applies to the user name and the display name, but only the user name is lower-cased. "
// Amy.Lee_01-X " becomes "amy.lee_01-x", while "  Amy Lee  " keeps its capitals.
TEST_F(Administration, CreateStoresTheNormalisedProfile) {
  const Profile made =
      create_profile(*db, new_profile("  Amy.Lee_01-X ", "  Amy Lee  ", "good password", "admin"), initial).value();
  EXPECT_EQ(made.username, "amy.lee_01-x");
  EXPECT_EQ(made.display_name, "Amy Lee");
  EXPECT_EQ(made.role, "admin");
  EXPECT_EQ(made.features, std::nullopt);
  // Unlike the bootstrap administrator, a profile created this way may keep its password after
  // signing in.
  EXPECT_FALSE(made.must_change_password);
  EXPECT_EQ(made.last_login_at, std::nullopt);
  // The returned profile must equal a fresh read, so callers can use it without another query.
  EXPECT_EQ(profiles::get_profile(*db, made.id).value(), made);
  EXPECT_EQ(int_column(made.id, "password_rounds"), 120000);
  // No choice is kept as SQL NULL, not as "[]", so the two states stay apart in the table.
  EXPECT_EQ(text_column(made.id, "features"), std::nullopt);

  // The password works exactly as typed.
  SignInThrottle throttle;
  // Signing in folds the user name too, so the capitals typed here still find the lower-case row.
  EXPECT_TRUE(sign_in(*db, throttle, "AMY.LEE_01-X", "good password").has_value());
}

// Accepting the Kelvin sign shows that lower-casing runs before the character rule: U+212A is not
// ASCII itself, but its lower-case form is a plain "k". U+0130 in the earlier table fails the same
// rule because its lower-case form keeps a combining mark.
TEST_F(Administration, CreateNamesAndLengths) {
  // 32 characters is the longest accepted name; the earlier table refuses 33.
  EXPECT_EQ(create(new_profile(std::string(32, 'a'))), "created " + std::string(32, 'a'));
  // The Kelvin sign becomes an ASCII k.
  EXPECT_EQ(create(new_profile("\u212aelvin")), "created kelvin");
  // A blank display name falls back to the lower-case user name; 60 characters are fine.
  EXPECT_EQ(create_profile(*db, new_profile("LOUD", " \t "), initial).value().display_name, "loud");
  EXPECT_EQ(create_profile(*db, new_profile("sixty", std::string(60, 'A')), initial).value().display_name,
            std::string(60, 'A'));
}

TEST_F(Administration, CreateRefusesATakenNameInAnyCase) {
  add_profile("amy", "member", "x");
  // The name is trimmed and folded before the lookup, so "  AMY " collides with "amy", and the
  // message quotes the normalised form.
  EXPECT_EQ(create(new_profile("  AMY ")), "There is already a profile called \u201camy\u201d.");
  EXPECT_EQ(profiles::count_profiles(*db).value(), 1);
}

TEST_F(Administration, CreateStoresTheNormalisedFeatureList) {
  // An explicit empty list is a choice of nothing and must come back as an empty list, not as
  // nullopt.
  const Profile empty = create_profile(*db, new_profile("amy", "", "good password", "member", List{}), initial).value();
  EXPECT_EQ(empty.features, List{});
  EXPECT_EQ(text_column(empty.id, "features"), "[]");

  // "Notes" is dropped for its capital, not folded, and the 41-character id is one too long. That
  // leaves "notes" and "tasks", so the limit of 120 has room for 118 of the generated ids, f0 to
  // f117.
  List many = {"Notes", "notes", " tasks ", std::string(41, 'a')};
  for (int i = 0; i < 130; ++i) many.push_back("f" + std::to_string(i));
  const Profile listed = create_profile(*db, new_profile("bob", "", "good password", "member", many), initial).value();
  // ASSERT rather than EXPECT, because the lines below dereference the list and index into it.
  ASSERT_TRUE(listed.features.has_value());
  ASSERT_EQ(listed.features->size(), 120u);
  EXPECT_EQ((*listed.features)[0], "notes");
  EXPECT_EQ((*listed.features)[1], "tasks");
  EXPECT_EQ(listed.features->back(), "f117");
}

// The two prefixes tell the steps apart. With only inserts failing, the lookup for a taken name
// still succeeds and the save is what fails; with the table gone, the lookup fails first and the
// insert is not what gets reported.
TEST_F(Administration, CreateReportsStorageFailures) {
  fail_writes(*db, "profiles", "INSERT", "1", "full");
  EXPECT_EQ(create(new_profile("amy")), "Could not save the profile: full");
  run_sql(*db, "DROP TABLE profiles");
  EXPECT_EQ(create(new_profile("amy")), "Could not read that profile: no such table: profiles");
}

TEST_F(Administration, CreateReportsANewRowThatCannotBeReadBack) {
  // The trigger removes the row as soon as it is inserted, so the insert itself succeeds and only
  // the read that follows finds nothing.
  run_sql(*db, "CREATE TRIGGER vanish AFTER INSERT ON profiles BEGIN DELETE FROM profiles WHERE id = NEW.id; END");
  EXPECT_EQ(create(new_profile("amy")), "The new profile could not be read back.");
}

TEST_F(Administration, UpdateChangesDisplayNameRoleAndFeatures) {
  const std::int64_t id = add_profile("amy", "member", "x");
  // Written straight to the store so that there is a list for the next update to preserve.
  ASSERT_EQ(profiles::write_profile_features(*db, id, {"notes"}).value(), 1u);

  // nullopt for the features means "leave them as they are", so the stored "notes" survives the
  // change of name and role.
  Profile p = update_profile(*db, id, "  Amy Lee ", "admin", std::nullopt).value();
  EXPECT_EQ(p.display_name, "Amy Lee");
  EXPECT_EQ(p.role, "admin");
  EXPECT_EQ(p.features, List{"notes"});
  EXPECT_EQ(p.username, "amy");

  // An empty list, in contrast, replaces the stored one. The blank display name falls back to the
  // user name, and the only admin may be updated because the role stays "admin".
  p = update_profile(*db, id, "", "admin", List{}).value();
  EXPECT_EQ(p.display_name, "amy");
  EXPECT_EQ(p.features, List{});

  // Updates clean the list as creation does: "Tasks" is dropped for its capital and the second
  // "graph" as a duplicate. The display name is exactly at the limit of 60.
  p = update_profile(*db, id, std::string(60, 'z'), "admin", List{"Tasks", "graph", "graph"}).value();
  EXPECT_EQ(p.features, List{"graph"});
}

TEST_F(Administration, UpdateMessages) {
  const std::int64_t admin = add_profile("ann", "admin", "x");
  const std::int64_t member = add_profile("amy", "member", "x");
  EXPECT_EQ(update_profile(*db, 99, "X", "member", std::nullopt).error(), "That profile no longer exists.");
  EXPECT_EQ(update_profile(*db, member, std::string(61, 'x'), "member", std::nullopt).error(),
            "Keep the display name under 60 characters.");
  EXPECT_EQ(update_profile(*db, member, "Amy", "owner", std::nullopt).error(),
            "A profile is either an admin or a member.");
  // Ann is the only admin although two profiles exist, so the guard counts administrators, not
  // profiles.
  EXPECT_EQ(update_profile(*db, admin, "Ann", "member", std::nullopt).error(),
            "This is the only admin, so it has to stay an admin.");
  // A refused demotion must leave the stored role untouched. The outcome holds an optional
  // profile, hence `value()` followed by the arrow.
  EXPECT_EQ(profiles::get_profile(*db, admin).value()->role, "admin");
  // With a second administrator, either may be demoted.
  ASSERT_TRUE(update_profile(*db, member, "Amy", "admin", std::nullopt).has_value());
  // Amy was promoted just above, so Ann can step down. That makes Amy the last admin, and the same
  // request for her is refused next.
  EXPECT_EQ(update_profile(*db, admin, "Ann", "member", std::nullopt).value().role, "member");
  EXPECT_EQ(update_profile(*db, member, "Amy", "member", std::nullopt).error(),
            "This is the only admin, so it has to stay an admin.");
}

TEST_F(Administration, UpdateReportsAFailedWrite) {
  const std::int64_t id = add_profile("amy", "member", "x");
  // Seeding comes first; from here on updates to the table fail, while the reads that precede the
  // write still work.
  fail_writes(*db, "profiles", "UPDATE", "1", "locked");
  EXPECT_EQ(update_profile(*db, id, "Amy", "member", std::nullopt).error(), "Could not save the profile: locked");
}

// The guard protects the last administrator, not a particular one. Ann cannot go while Amy is only
// a member, can go once Zed is an admin, and Zed then takes over the protected place.
TEST_F(Administration, DeleteKeepsTheLastAdministrator) {
  const std::int64_t ann = add_profile("ann", "admin", "x");
  const std::int64_t amy = add_profile("amy", "member", "x");
  EXPECT_EQ(delete_profile(*db, 99).error(), "That profile no longer exists.");
  EXPECT_EQ(delete_profile(*db, ann).error(), "This is the only admin, so it cannot be deleted.");
  EXPECT_TRUE(delete_profile(*db, amy).has_value());
  // Deleting the same id twice is an error, not a silent success.
  EXPECT_EQ(delete_profile(*db, amy).error(), "That profile no longer exists.");
  const std::int64_t zed = add_profile("zed", "admin", "x");
  EXPECT_TRUE(delete_profile(*db, ann).has_value());
  EXPECT_EQ(delete_profile(*db, zed).error(), "This is the only admin, so it cannot be deleted.");
  // Ann and Amy are gone and the refused deletion left Zed in place.
  EXPECT_EQ(profiles::count_profiles(*db).value(), 1);
}

TEST_F(Administration, DeleteReportsStorageFailures) {
  const std::int64_t amy = add_profile("amy", "member", "x");
  // Amy is a member, so the guard for the last admin lets her through and the delete statement
  // itself is what fails.
  fail_writes(*db, "profiles", "DELETE", "1", "kept");
  EXPECT_EQ(delete_profile(*db, amy).error(), "Could not delete the profile: kept");
}

// Rows are added in an order that matches neither role nor name, so the expected result proves
// both sort keys: admins before members, then user names alphabetically within each group.
TEST_F(Administration, ListAnswersAdministratorsFirst) {
  add_profile("amy", "member", "x");
  add_profile("zed", "admin", "x");
  add_profile("bob", "member", "x");
  add_profile("ann", "admin", "x");
  List names;
  const std::vector<Profile> listed = list_profiles(*db).value();
  for (const Profile& p : listed) names.push_back(p.username);
  EXPECT_EQ(names, (List{"ann", "zed", "amy", "bob"}));
  run_sql(*db, "DROP TABLE profiles");
  EXPECT_EQ(list_profiles(*db).error(), "Could not read the profiles: no such table: profiles");
}

// The returned features and the column text must agree: " notes" is trimmed, "Graph" dropped and
// the second "notes" ignored, leaving two ids in the order given.
TEST_F(Administration, SetFeaturesStoresTheNormalisedList) {
  const std::int64_t id = add_profile("amy", "member", "x");
  EXPECT_EQ(set_profile_features(*db, id, {" notes", "Graph", "notes", "tasks"}).value().features,
            (List{"notes", "tasks"}));
  EXPECT_EQ(text_column(id, "features"), R"(["notes","tasks"])");
  EXPECT_EQ(set_profile_features(*db, id, {}).value().features, List{});
  // The row is removed behind the function's back, so the next call has a readable table but no
  // profile to change. Dropping the table afterwards gives a storage message instead.
  ASSERT_EQ(profiles::delete_profile_row(*db, id).value(), 1u);
  EXPECT_EQ(set_profile_features(*db, id, {"notes"}).error(), "That profile no longer exists.");
  run_sql(*db, "DROP TABLE profiles");
  EXPECT_EQ(set_profile_features(*db, id, {"notes"}).error(),
            "Could not save the chosen features: no such table: profiles");
}

}  // namespace
}  // namespace profiles

// The profile store: single statements, their no-row answers, the list order,
// and the row mapping of odd stored values.
#include <gtest/gtest.h>

#include "json/list_writer.h"
#include "profiles/profile_readers.h"
#include "profiles/profile_store.h"
#include "testing/testing_profiles.h"
#include "testing/sql.h"

namespace profiles {
namespace {

using List = std::vector<std::string>;
using testing_support::run_sql;

// Gives each test a db handle and the add_profile, int_column and text_column helpers. The tests
// below count on the profiles table starting empty, so that the first row added gets id 1.
class ProfileStore : public test_support::ProfilesFixture {};

std::vector<std::string> usernames(const std::vector<Profile>& list) {
  std::vector<std::string> names;
  for (const Profile& p : list) names.push_back(p.username);
  return names;
}

// The single-row reads answer in two layers: the outer value says the statement ran, the inner
// optional says a row was found. Only the inner one is empty here, so a caller can tell a missing
// profile from a storage failure.
TEST_F(ProfileStore, MissingRowsAreNoneNotErrors) {
  auto profile = profiles::get_profile(*db, 42);
  ASSERT_TRUE(profile.has_value());
  EXPECT_FALSE(profile->has_value());
  auto record = profiles::get_login_record(*db, "nobody");
  ASSERT_TRUE(record.has_value());
  EXPECT_FALSE(record->has_value());
  auto list = profiles::list_profile_rows(*db);
  ASSERT_TRUE(list.has_value());
  EXPECT_TRUE(list->empty());
}

// These statements answer the number of rows they changed. An UPDATE or DELETE that matches
// nothing is a success in SQL, so a caller must look at the count to notice that id 7 has no row.
TEST_F(ProfileStore, ChangesOnAMissingIdAnswerZero) {
  EXPECT_EQ(profiles::write_profile_password(*db, 7, "00", "salt", true).value(), 0u);
  EXPECT_EQ(profiles::set_last_login(*db, 7, "2026-01-01T00:00:00+00:00").value(), 0u);
  EXPECT_EQ(profiles::write_profile_features(*db, 7, {"notes"}).value(), 0u);
  EXPECT_EQ(profiles::update_profile_row(*db, 7, "X", "member", std::nullopt).value(), 0u);
  EXPECT_EQ(profiles::delete_profile_row(*db, 7).value(), 0u);
}

TEST_F(ProfileStore, CountsOnAnEmptyTableAreZero) {
  EXPECT_EQ(profiles::count_profiles(*db).value(), 0);
  EXPECT_EQ(profiles::count_admins(*db).value(), 0);
  EXPECT_EQ(profiles::count_signed_in_profiles(*db).value(), 0);
}

TEST_F(ProfileStore, ListsAdministratorsFirstThenByUsername) {
  add_profile("amy", "member", "x");
  add_profile("zed", "admin", "x");
  add_profile("bob", "member", "x");
  add_profile("ann", "admin", "x");
  // A role spelled otherwise is not an administrator, for the order and the count.
  add_profile("aaron", "Admin", "x");
  // The two exact admins come first, ann before zed, and then the other three by name. With
  // "Admin" taken as an administrator, aaron would lead the list and the count below would be 3.
  EXPECT_EQ(usernames(profiles::list_profile_rows(*db).value()), (List{"ann", "zed", "aaron", "amy", "bob"}));
  EXPECT_EQ(profiles::count_admins(*db).value(), 2);
  EXPECT_EQ(profiles::count_profiles(*db).value(), 5);
}

TEST_F(ProfileStore, InsertAnswersTheNewIdAndStoresTheFixedColumns) {
  const std::int64_t first =
      profiles::insert_profile(*db, "eve", "Eve", "member", std::nullopt, "ab", "cd", "2026-02-03T04:05:06+00:00")
          .value();
  const std::int64_t second =
      profiles::insert_profile(*db, "fay", "Fay", "admin", std::string("[]"), "ab", "cd", "2026-02-03T04:05:06+00:00")
          .value();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(int_column(first, "password_rounds"), 120000);
  EXPECT_EQ(int_column(first, "must_change_password"), 0);
  // None is stored as NULL, while the text [] is stored as given, so "no features set" and "an
  // empty list" stay two different states.
  EXPECT_EQ(text_column(first, "features"), std::nullopt);
  EXPECT_EQ(text_column(second, "features"), "[]");
  EXPECT_EQ(text_column(first, "last_login_at"), std::nullopt);

  const Profile eve = profiles::get_profile(*db, first).value().value();
  EXPECT_EQ(eve,
            (Profile{first, "eve", "Eve", "member", std::nullopt, false, "2026-02-03T04:05:06+00:00", std::nullopt}));
}

TEST_F(ProfileStore, InsertingATakenUsernameFailsOnTheUniqueConstraint) {
  ASSERT_TRUE(profiles::insert_profile(*db, "eve", "Eve", "member", std::nullopt, "ab", "cd", "t").has_value());
  auto again = profiles::insert_profile(*db, "eve", "Other", "member", std::nullopt, "ab", "cd", "t");
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().message, "UNIQUE constraint failed: profiles.username");
}

TEST_F(ProfileStore, UpdateKeepsFeaturesWhenNoneAndReplacesThemOtherwise) {
  const std::int64_t id = add_profile("amy", "member", "x");
  ASSERT_EQ(profiles::write_profile_features(*db, id, {"notes", "tasks"}).value(), 1u);
  EXPECT_EQ(text_column(id, "features"), R"(["notes","tasks"])");

  // None means leave the features column alone: the name and role change, but the two stored
  // features survive.
  ASSERT_EQ(profiles::update_profile_row(*db, id, "Amy", "admin", std::nullopt).value(), 1u);
  const Profile kept = profiles::get_profile(*db, id).value().value();
  EXPECT_EQ(kept.display_name, "Amy");
  EXPECT_EQ(kept.role, "admin");
  EXPECT_EQ(kept.features, (List{"notes", "tasks"}));

  // An empty list is a value, not an absence, so it overwrites the stored features. Treating []
  // like none would make it impossible to clear them here.
  ASSERT_EQ(profiles::update_profile_row(*db, id, "Amy", "admin", std::string("[]")).value(), 1u);
  EXPECT_EQ(profiles::get_profile(*db, id).value()->features, List{});
  EXPECT_EQ(text_column(id, "features"), "[]");

  ASSERT_EQ(profiles::write_profile_features(*db, id, {}).value(), 1u);
  EXPECT_EQ(text_column(id, "features"), "[]");
}

TEST_F(ProfileStore, WritePasswordAlwaysStoresTheFixedRoundCount) {
  // The row starts with 3 rounds, so finding 120000 afterwards proves that the write replaced the
  // count along with the hash and salt. A hash kept beside another round count could not be
  // reproduced from its password.
  const std::int64_t id = add_profile("amy", "member", "x", 3);
  ASSERT_EQ(profiles::write_profile_password(*db, id, "aa", "bb", true).value(), 1u);
  EXPECT_EQ(text_column(id, "password_hash"), "aa");
  EXPECT_EQ(text_column(id, "password_salt"), "bb");
  EXPECT_EQ(int_column(id, "password_rounds"), 120000);
  EXPECT_EQ(int_column(id, "must_change_password"), 1);
  ASSERT_EQ(profiles::write_profile_password(*db, id, "aa", "bb", false).value(), 1u);
  EXPECT_EQ(int_column(id, "must_change_password"), 0);
}

TEST_F(ProfileStore, SignedInCountFollowsLastLogin) {
  const std::int64_t id = add_profile("amy", "member", "x");
  add_profile("bob", "member", "x");
  ASSERT_EQ(profiles::set_last_login(*db, id, "2026-03-04T05:06:07+00:00").value(), 1u);
  EXPECT_EQ(profiles::count_signed_in_profiles(*db).value(), 1);
  EXPECT_EQ(profiles::get_profile(*db, id).value()->last_login_at, "2026-03-04T05:06:07+00:00");
}

TEST_F(ProfileStore, MapsOddStoredValues) {
  const std::int64_t id = add_profile("amy", "member", "x");
  // A stored 2 reads as true, so the flag is not compared with 1 alone. Text that is not JSON
  // reads as an empty list, neither as an error nor as none, which stands for NULL.
  run_sql(*db, "UPDATE profiles SET must_change_password = 2, features = 'garbage' WHERE id = 1");
  Profile p = profiles::get_profile(*db, id).value().value();
  EXPECT_TRUE(p.must_change_password);
  EXPECT_EQ(p.features, List{});

  // 1099511627776 is 2^40, whose low 32 bits are all zero: cut down to a 32-bit integer before the
  // test, it would read as false.
  run_sql(*db,
          "UPDATE profiles SET must_change_password = 1099511627776, "
          "features = '[\"notes\",\"notes\",\"Notes\",\" padded \"]' WHERE id = 1");
  p = profiles::get_profile(*db, id).value().value();
  EXPECT_TRUE(p.must_change_password);
  // Four stored entries become two: the repeat is dropped, the blanks around padded are trimmed,
  // and "Notes" adds nothing beside "notes".
  EXPECT_EQ(p.features, (List{"notes", "padded"}));
}

TEST_F(ProfileStore, AnUnmappableRowFailsTheReadAndTheWholeList) {
  add_profile("amy", "member", "x");
  add_profile("bob", "member", "x");
  // TEXT affinity turns a number into text, so a blob stands for a value of another type.
  run_sql(*db, "UPDATE profiles SET display_name = X'00' WHERE username = 'bob'");
  // The row of amy can still be read, yet no partial list comes back.
  auto list = profiles::list_profile_rows(*db);
  ASSERT_FALSE(list.has_value());
  EXPECT_EQ(list.error().message, "Invalid column type Blob at index: 2, name: display_name");
}

TEST_F(ProfileStore, LoginRecordRejectsABlobHashAndRoundsOutOfRange) {
  const std::int64_t id = add_profile("amy", "member", "x");
  run_sql(*db, "UPDATE profiles SET password_hash = X'05' WHERE id = 1");
  auto record = profiles::get_login_record(*db, "amy");
  ASSERT_FALSE(record.has_value());
  EXPECT_EQ(record.error().message, "Invalid column type Blob at index: 1, name: password_hash");

  // The hash is made text again first, or its error would hide this one. 4294967296 is 2^32, one
  // more than an unsigned 32-bit integer can hold.
  run_sql(*db, "UPDATE profiles SET password_hash = 'ab', password_rounds = 4294967296 WHERE id = 1");
  record = profiles::get_login_record(*db, "amy");
  ASSERT_FALSE(record.has_value());
  EXPECT_EQ(record.error().message, "Integer 4294967296 out of range");

  // A negative count is refused as well, instead of wrapping round to 4294967295.
  run_sql(*db, "UPDATE profiles SET password_rounds = -1 WHERE id = 1");
  EXPECT_EQ(profiles::get_login_record(*db, "amy").error().message, "Integer -1 out of range");

  // 4294967295 is 2^32 - 1, the largest count that fits, so the upper bound itself is accepted.
  run_sql(*db, "UPDATE profiles SET password_rounds = 4294967295 WHERE id = 1");
  const LoginRecord max = profiles::get_login_record(*db, "amy").value().value();
  EXPECT_EQ(max.id, id);
  EXPECT_EQ(max.password_rounds, 4294967295u);
}

TEST_F(ProfileStore, ReadLoginRecordLooksUpTheNormalisedName) {
  const std::int64_t id = add_profile("admin", "admin", "x");
  // Blanks at both ends go, the tab and the ideographic space U+3000 included, and the rest is
  // lower-cased, which leaves admin.
  const auto found = read_login_record(*db, "  \tAdmin \u3000").value();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->id, id);
  // The SQL comparison is exact: a stored name that is not lower-case is never found.
  add_profile("Mixed", "member", "x");
  EXPECT_FALSE(read_login_record(*db, "Mixed").value().has_value());
}

TEST_F(ProfileStore, ReadersTurnStorageFailuresIntoMessages) {
  // With the table gone each statement fails, and the readers put their own prefix before SQLite's
  // text: one wording for a single profile, another for the count.
  run_sql(*db, "DROP TABLE profiles");
  EXPECT_EQ(read_login_record(*db, "amy").error(), "Could not read that profile: no such table: profiles");
  EXPECT_EQ(load_profile(*db, 1).error(), "Could not read that profile: no such table: profiles");
  EXPECT_EQ(count_admin_profiles(*db).error(), "Could not read the profiles: no such table: profiles");
}

TEST(ProfileJson, WritesEveryKeyInOrderAndNoPasswordField) {
  const Profile none{1,           "admin", "Administrator", "admin", std::nullopt, true, "2026-01-01T00:00:00+00:00",
                     std::nullopt};
  EXPECT_EQ(json::record_text(none),
            R"({"id":1,"username":"admin","display_name":"Administrator","role":"admin","features":null,)"
            R"("must_change_password":true,"created_at":"2026-01-01T00:00:00+00:00","last_login_at":null})");
  // The features differ from the record above: none is written as null, an empty list as []. The
  // quotes in the display name must come out with a backslash, which the raw string below shows
  // literally.
  const Profile listed{-3, "amy", "Amy \"A\"", "member", List{}, false, "c", "l"};
  EXPECT_EQ(json::record_text(listed),
            R"({"id":-3,"username":"amy","display_name":"Amy \"A\"","role":"member","features":[],)"
            R"("must_change_password":false,"created_at":"c","last_login_at":"l"})");
  EXPECT_EQ(json::list_text(std::vector<Profile>{none, listed}),
            "[" + json::record_text(none) + "," + json::record_text(listed) + "]");
}

TEST(ProfilesBootstrapJson, WritesFirstRunThenCount) {
  EXPECT_EQ(json::record_text(ProfilesBootstrap{true, 1}), R"({"first_run":true,"profile_count":1})");
  EXPECT_EQ(json::record_text(ProfilesBootstrap{false, 12}), R"({"first_run":false,"profile_count":12})");
}

}  // namespace
}  // namespace profiles

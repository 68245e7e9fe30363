/*
 * Runs the profile commands by name with JSON argument text and compares what comes back: `call`
 * gives the whole answer, `ok` the value and `err` the message. A test starts signed in as the
 * fixture's administrator, `admin_id_`, and changes the caller by a real login or by writing the
 * session directly. Together the tests fix the order of refusals: the sign-in check, then the
 * arguments, then the administrator step. Exact message texts are compared, so rewording one means
 * changing it here as well.
 */
#include <set>

#include "testing/command_test_fixture.h"
#include "profiles/profile_store.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::run_sql;

// Adds builders for argument text and one list of administrator calls, which several tests share
// so that they all cover the same commands.
class ProfileCommands : public CommandTest {
 protected:
  // The values are pasted in without escaping, so they must not hold quotes or backslashes.
  static std::string login(std::string_view user, std::string_view password) {
    return R"({"username":")" + std::string(user) + R"(","password":")" + std::string(password) + R"("})";
  }
  // The value must be a record with an `id`; the cast makes it comparable with the signed ids of
  // the fixture.
  static std::int64_t id_of(const json::Value& profile) {
    return static_cast<std::int64_t>(profile.find("id")->as_uint());
  }
  // Reads the session directly instead of through `profile_session`, so a check does not depend on
  // another command.
  std::optional<std::int64_t> signed_in() const { return state_->session.profile_id(); }

  // The name points at a literal, while the arguments are owned because ids are joined into them
  // at run time.
  struct Call {
    const char* name;
    std::string args;
  };
  // A call of each administrator's command whose arguments all read: the
  // member `member` made an administrator, the fixture's administrator
  // deleted and reset, a feature list, a new profile.
  std::vector<Call> administrator_calls(std::int64_t member) const {
    // The targets are picked so that a call that got through would leave a mark: with member 2,
    // the update sends {"id":2,"displayName":"A","role":"admin"} and would promote that member.
    const std::string admin = std::to_string(admin_id_);
    return {
        {"profile_list", "{}"},
        {"profile_update", R"({"id":)" + std::to_string(member) + R"(,"displayName":"A","role":"admin"})"},
        {"profile_delete", R"({"id":)" + admin + "}"},
        {"profile_set_features", R"({"features":["notes"]})"},
        {"profile_reset_password", R"({"id":)" + admin + R"(,"newPassword":"new password"})"},
        {"profile_create", R"({"profile":{"username":"bob","display_name":"","password":"good password",)"
                           R"("role":"member","features":null}})"},
    };
  }
};

// The first logout works because the test starts signed in; the same command inside the loop is
// refused, since by then nobody is.
TEST_F(ProfileCommands, SignedOutOnlyTheThreeOpenCommandsAnswer) {
  EXPECT_EQ(call("profile_logout"), R"({"ok":null})");
  EXPECT_EQ(signed_in(), std::nullopt);
  // One profile exists, yet `first_run` is true: it turns false after a successful
  // `profile_login`, which has not happened here.
  EXPECT_EQ(call("profiles_bootstrap"), R"({"ok":{"first_run":true,"profile_count":1}})");
  EXPECT_EQ(call("profile_session"), R"({"ok":null})");
  for (const char* name : {"profile_logout", "profile_list", "profile_create", "profile_update", "profile_delete",
                           "profile_set_features", "profile_change_password", "profile_reset_password"}) {
    // {"id":1} is incomplete for most of these commands, so getting this message shows that the
    // sign-in check comes before the arguments are read.
    EXPECT_EQ(err(name, R"({"id":1})"), "Sign in first.") << name;
  }
  // Login is open, so the call gets as far as its arguments and names the missing one.
  EXPECT_EQ(err("profile_login", R"({"password":"x"})"),
            "invalid args `username` for command `profile_login`: command profile_login missing required key username");
}

TEST_F(ProfileCommands, LoginSessionAndLogout) {
  call("profile_logout");
  EXPECT_EQ(err("profile_login", login("admin", "not it")), "That username and password do not match.");
  // An empty password gets a message of its own, not the one for a wrong password.
  EXPECT_EQ(err("profile_login", login("admin", "")), "Enter your username and password.");
  EXPECT_EQ(signed_in(), std::nullopt);

  // The name is matched without its outer spaces and in lower case: " Admin " finds "admin".
  const json::Value admin = ok("profile_login", login(" Admin ", kAdminPassword));
  EXPECT_EQ(text_of(admin, "username"), "admin");
  // The answer already carries the time of this very sign-in.
  EXPECT_FALSE(admin.find("last_login_at")->is_null());
  EXPECT_EQ(signed_in(), admin_id_);
  EXPECT_EQ(call("profiles_bootstrap"), R"({"ok":{"first_run":false,"profile_count":1}})");

  // The session answers the profile as stored now.
  ok("profile_update", R"({"id":)" + std::to_string(admin_id_) + R"(,"displayName":"Boss","role":"admin"})");
  EXPECT_EQ(text_of(ok("profile_session"), "display_name"), "Boss");

  // A failed sign-in keeps whoever is signed in; a successful one replaces them.
  const std::int64_t mia = add_profile("mia", "member", "Mia-pass-1234");
  EXPECT_EQ(err("profile_login", login("mia", "wrong-pass")), "That username and password do not match.");
  EXPECT_EQ(signed_in(), admin_id_);
  EXPECT_EQ(id_of(ok("profile_login", login("mia", "Mia-pass-1234"))), mia);
  EXPECT_EQ(signed_in(), mia);
  EXPECT_EQ(id_of(ok("profile_session")), mia);

  EXPECT_EQ(call("profile_logout"), R"({"ok":null})");
  EXPECT_EQ(call("profile_session"), R"({"ok":null})");
  // Signing out does not bring `first_run` back; the count is 2 because of mia.
  EXPECT_EQ(call("profiles_bootstrap"), R"({"ok":{"first_run":false,"profile_count":2}})");
}

TEST_F(ProfileCommands, AdministratorsCreateListUpdateAndDelete) {
  // Password and role are missing as well, but only the first missing field, `display_name`, is
  // named.
  EXPECT_EQ(err("profile_create", R"({"profile":{"username":"kim"}})"),
            "invalid args `profile` for command `profile_create`: missing field `display_name`");
  // `rfind` with position 0 can match only at the start, so 0 means the message begins with this
  // text; the reader's words after it are left open.
  EXPECT_EQ(
      err("profile_create", R"({"profile":"kim"})").rfind("invalid args `profile` for command `profile_create`: ", 0),
      0u);
  const json::Value kim = ok("profile_create", R"({"profile":{"username":"Kim","display_name":"Kim","password":)"
                                               R"("Kim-pass-1234","role":"member"}})");
  EXPECT_EQ(text_of(kim, "username"), "kim");
  // The record named no features, which is stored as null and not as an empty list.
  EXPECT_TRUE(kim.find("features")->is_null());
  // "Kim" was stored as "kim", so this name collides with it.
  EXPECT_EQ(err("profile_create", R"({"profile":{"username":"kim","display_name":"K","password":"Kim-pass-1234",)"
                                  R"("role":"member","features":null}})"),
            "There is already a profile called \u201ckim\u201d.");
  const std::string kim_id = std::to_string(id_of(kim));

  const json::Value listed = ok("profile_list");
  ASSERT_EQ(listed.as_array().size(), 2u);
  EXPECT_EQ(text_of(listed.as_array()[0], "role"), "admin");  // administrators first

  // Stores a list first, so that the next update has something to keep.
  const json::Value featured =
      ok("profile_update", R"({"id":)" + kim_id + R"(,"displayName":"Kim B","role":"member","features":["notes"]})");
  EXPECT_EQ(json::to_text(*featured.find("features")), R"(["notes"])");
  // Features absent or null keep the stored list.
  const json::Value kept = ok("profile_update", R"({"id":)" + kim_id +
                                                    R"(,"displayName":"Kim C","role":"member",)"
                                                    R"("features":null})");
  EXPECT_EQ(json::to_text(*kept.find("features")), R"(["notes"])");
  // A number written as text is refused, not converted.
  EXPECT_EQ(err("profile_update", R"({"id":"2","displayName":"A","role":"admin"})"),
            "invalid args `id` for command `profile_update`: invalid type: string \"2\", expected i64");
  // Only one administrator exists here, kim being a member, so taking the role away would leave
  // none.
  EXPECT_EQ(err("profile_update", R"({"id":)" + std::to_string(admin_id_) + R"(,"displayName":"A","role":"member"})"),
            "This is the only admin, so it has to stay an admin.");

  EXPECT_EQ(err("profile_delete", R"({"id":)" + std::to_string(admin_id_) + "}"),
            "You cannot delete the profile you are signed in with.");
  EXPECT_EQ(call("profile_delete", R"({"id":)" + kim_id + "}"), R"({"ok":null})");
  EXPECT_EQ(ok("profile_list").as_array().size(), 1u);

  // Another administrator may be deleted, since two exist.
  const std::int64_t other = add_profile("second", "admin", "Second-pass-1");
  EXPECT_EQ(call("profile_delete", R"({"id":)" + std::to_string(other) + "}"), R"({"ok":null})");
}

TEST_F(ProfileCommands, MembersAreRefusedTheAdministratorsCommands) {
  const std::int64_t member = add_profile("lee", "member", "Lee-pass-1234");
  // Writing the id into the session makes the member the caller without a password check.
  state_->session.store(member);
  const std::string admin = std::to_string(admin_id_);
  const struct {
    const char* name;
    std::string args;
  } cases[] = {
      {"profile_list", "{}"},
      {"profile_create",
       R"({"profile":{"username":"x1x","display_name":"X","password":"Xx-pass-1234","role":"member"}})"},
      {"profile_update", R"({"id":)" + admin + R"(,"displayName":"A","role":"admin"})"},
      {"profile_delete", R"({"id":)" + admin + "}"},
      {"profile_reset_password", R"({"id":)" + admin + R"(,"newPassword":"Other-pass-999"})"},
      {"profile_set_features", R"({"features":["notes"]})"},
  };
  // The arguments in the table are complete on purpose: a body reads them before its administrator
  // step, so a gap would give an argument error instead of this refusal.
  for (const auto& c : cases) EXPECT_EQ(err(c.name, c.args), "Only an admin can do that.") << c.name;
  // The arguments are read before the guard.
  EXPECT_EQ(err("profile_delete", "{}"),
            "invalid args `id` for command `profile_delete`: command profile_delete missing required key id");
}

TEST_F(ProfileCommands, FeaturesOfTheSignedInAdministrator) {
  // Null is refused here, while `profile_update` takes it as keeping the stored list.
  EXPECT_EQ(err("profile_set_features", R"({"features":null})"),
            "invalid args `features` for command `profile_set_features`: invalid type: null, expected a sequence");
  // The list is tidied before it is stored: " notes " loses its spaces, "Bad Id" is dropped as no
  // valid id and the second "notes" as a duplicate, which leaves notes and tasks.
  const json::Value chosen = ok("profile_set_features", R"({"features":[" notes ","Bad Id","notes","tasks"]})");
  EXPECT_EQ(id_of(chosen), admin_id_);
  EXPECT_EQ(json::to_text(*chosen.find("features")), R"(["notes","tasks"])");
  // An empty list is stored as such and stays distinct from null.
  EXPECT_EQ(json::to_text(*ok("profile_set_features", R"({"features":[]})").find("features")), "[]");
}

TEST_F(ProfileCommands, PasswordChangeAndReset) {
  const std::int64_t member = add_profile("ana", "member", "Ana-pass-1234");
  const std::string id = std::to_string(member);
  // The default password has its own refusal, apart from the length rule tested next.
  EXPECT_EQ(
      err("profile_reset_password", R"({"id":)" + id + R"(,"newPassword":")" + std::string(kInitialPassword) + R"("})"),
      "That password is the default and cannot be kept. Choose something else.");
  // "short" has 5 characters, below the minimum of 8.
  EXPECT_EQ(err("profile_reset_password", R"({"id":)" + id + R"(,"newPassword":"short"})"),
            "Use at least 8 characters. The default password is not allowed.");
  EXPECT_EQ(err("profile_reset_password", R"({"newPassword":"Ana-reset-5678"})"),
            "invalid args `id` for command `profile_reset_password`: command profile_reset_password missing required "
            "key id");
  const json::Value reset = ok("profile_reset_password", R"({"id":)" + id + R"(,"newPassword":"Ana-reset-5678"})");
  EXPECT_EQ(id_of(reset), member);
  // A password set by somebody else must be changed by its owner; the flag goes away once the
  // member has done so below.
  EXPECT_TRUE(reset.find("must_change_password")->as_bool());

  // The member signs in with the new password and changes it.
  ok("profile_login", login("ana", "Ana-reset-5678"));
  // The wrong current password changes nothing, so the correct one still works two calls later.
  EXPECT_EQ(err("profile_change_password", R"({"currentPassword":"wrong-one","newPassword":"Ana-own-4321x"})"),
            "Your current password is not right.");
  EXPECT_EQ(err("profile_change_password", R"({"currentPassword":"Ana-reset-5678"})"),
            "invalid args `newPassword` for command `profile_change_password`: command profile_change_password "
            "missing required key newPassword");
  const json::Value changed =
      ok("profile_change_password", R"({"currentPassword":"Ana-reset-5678","newPassword":"Ana-own-4321x"})");
  EXPECT_EQ(id_of(changed), member);
  EXPECT_FALSE(changed.find("must_change_password")->as_bool());
  call("profile_logout");
  // Signing in again shows that the new password was really stored, not just answered.
  EXPECT_EQ(id_of(ok("profile_login", login("ana", "Ana-own-4321x"))), member);
}

// Without the table each reader fails in its own words. Bootstrap and session are open commands,
// so their own bodies report the failure; the other calls stop at the sign-in check.
TEST_F(ProfileCommands, AProfilesTableThatCannotBeReadAnswersTheReadersMessages) {
  run_sql(db(), "DROP TABLE profiles;");
  EXPECT_EQ(err("profiles_bootstrap"), "Could not read the profiles: no such table: profiles");
  EXPECT_EQ(err("profile_session"), "Could not read that profile: no such table: profiles");
  // The gate reloads the signed-in profile and answers its reader's message.
  EXPECT_EQ(err("profile_list"), "Could not read that profile: no such table: profiles");
  // A command that has nothing to do with profiles fails the same way, as the check runs before
  // its body.
  EXPECT_EQ(err("list_documents"), "Could not read that profile: no such table: profiles");
}

// The profile commands' access: the dispatcher's sign-in check, then the
// administrator step of the administrators' commands.
TEST_F(ProfileCommands, OnlyBootstrapSessionAndLoginAnswerBeforeSignIn) {
  const std::int64_t member = add_profile("amy", "member", "Amy-pass-1234");
  state_->session.clear();
  // Two profiles and still a first run: the flag follows sign-ins, not the number of profiles.
  EXPECT_EQ(call("profiles_bootstrap"), R"({"ok":{"first_run":true,"profile_count":2}})");
  EXPECT_EQ(call("profile_session"), R"({"ok":null})");
  std::vector<Call> calls = administrator_calls(member);
  // The password change needs a sign-in but no administrator, so it is not in the shared list and
  // is added here.
  calls.push_back({"profile_change_password", R"({"currentPassword":"a","newPassword":"b"})"});
  for (const auto& c : calls) EXPECT_EQ(err(c.name, c.args), "Sign in first.") << c.name;
}

TEST_F(ProfileCommands, AdministratorCommandsRefuseMembers) {
  const std::int64_t member = add_profile("amy", "member", "Amy-pass-1234");
  state_->session.store(member);
  for (const auto& c : administrator_calls(member)) {
    EXPECT_EQ(err(c.name, c.args), "Only an admin can do that.") << c.name;
  }
  // Still 2 after the refusals: bob was not created and the administrator was not deleted.
  EXPECT_EQ(profiles::count_profiles(*state_->db).value(), 2);
  // `profile_set_features` writes to the caller's own row, so the member's row is where a list
  // would have landed.
  EXPECT_EQ(profiles::get_profile(*state_->db, member).value()->features, std::nullopt);
}

// The calls above reach every administrator's row: a row marked so whose body
// did not take its administrator step would answer them.
TEST_F(ProfileCommands, TheCallsReachEveryAdministratorsRow) {
  std::set<std::string> rows;
  for (const Command& command : command_table()) {
    // Only rows marked for administrators count; the other commands are covered by the sign-in
    // tests.
    if (command.access == Access::Admin) rows.insert(std::string(command.name));
  }
  std::set<std::string> called;
  // The calls are not sent here, only their names are used, so any id will do.
  for (const auto& c : administrator_calls(admin_id_)) called.insert(c.name);
  // Comparing sets ignores order and works both ways: an administrator's row without a call fails,
  // and so does a call whose row is not marked. A new administrator's command therefore needs an
  // entry in `administrator_calls`.
  EXPECT_EQ(called, rows);
}

TEST_F(ProfileCommands, UpdateIsForAdministratorsOnly) {
  const std::int64_t member = add_profile("amy", "member", "Amy-pass-1234");
  // The same text is sent first by the member and then by the administrator, so the different
  // answers can come only from who is calling.
  const std::string update = R"({"id":)" + std::to_string(member) + R"(,"displayName":"A","role":"admin"})";
  state_->session.clear();
  EXPECT_EQ(err("profile_update", R"({"id":)" + std::to_string(member) + R"(,"displayName":"A","role":"member"})"),
            "Sign in first.");
  state_->session.store(member);
  EXPECT_EQ(err("profile_update", update), "Only an admin can do that.");
  // The member tried to promote themselves; the stored role shows that the refusal came before the
  // write.
  EXPECT_EQ(profiles::get_profile(*state_->db, member).value()->role, "member");
  state_->session.store(admin_id_);
  EXPECT_EQ(text_of(ok("profile_update", update), "role"), "admin");
}

}  // namespace
}  // namespace app

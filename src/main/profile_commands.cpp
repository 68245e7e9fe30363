/*
 * Turns each profile call into one call of a profiles function and writes its outcome through
 * `reply`. A body reads its arguments first, in order, and returns at the first that fails; bodies
 * for administrators then take the `c.admin()` step, and only after that is a profile changed.
 * Bodies that take a password pass `c.state.db` with the shared pool runner, so key derivation
 * runs as a job, while the others work directly on `c.db()`. The session in `c.state` is the
 * shared state: login hands it over to be filled and logout clears it.
 */
#include "base/try.h"
#include "json/record_reader.h"
#include "main/command_bodies.h"
#include "main/task_runtime.h"
#include "profiles/administration.h"
#include "profiles/bootstrap.h"
#include "profiles/profile_jobs.h"

namespace app::commands {
namespace {

// The profile bodies hand their key derivation to this: one job on the
// blocking pool. A job that does not complete gives the runtime's
// description, behind which the body puts its own join-failure text.
ov::Outcome<ov::Outcome<profiles::Profile>> run_profile_job(profiles::ProfileJob job) {
  // The outer Outcome tells whether the job completed, the inner one holds the job's own answer,
  // so a refused password is not mistaken for a job that never finished.
  return run_blocking("", std::move(job));
}

// The runner is built once, on the first call, and lives until the process ends, so the reference
// handed out stays valid for a job that is still running.
const profiles::BlockingRunner& blocking_pool_runner() {
  static const profiles::BlockingRunner runner = run_profile_job;
  return runner;
}

}  // namespace

ov::Outcome<std::string> profiles_bootstrap(const CommandContext& c) {
  return reply(profiles::read_profiles_bootstrap(c.db()));
}

// Answers null when nobody is signed in. Otherwise the profile is read again from the database, so
// a display name changed since sign-in shows.
ov::Outcome<std::string> profile_session(const CommandContext& c) {
  return reply(profiles::session_profile(c.state.session, c.db()));
}

// The session itself is passed in, since a successful sign-in has to replace whoever is in it,
// while a failed one leaves it as it was.
ov::Outcome<std::string> profile_login(const CommandContext& c) {
  OV_TRY(auto username, c.args.text("username"));
  OV_TRY(auto password, c.args.text("password"));
  return reply(profiles::sign_in_to_session(c.state.db, c.state.session, profiles::SignInThrottle::process(), username,
                                            password, blocking_pool_runner()));
}

ov::Outcome<std::string> profile_logout(const CommandContext& c) {
  // No database row is read or written.
  c.state.session.clear();
  // An outcome without a value takes the void branch of `reply`, which gives the text null.
  return reply(ov::Outcome<void>());
}

ov::Outcome<std::string> profile_list(const CommandContext& c) {
  OV_CHECK(c.admin());
  return reply(profiles::list_profiles(c.db()));
}

ov::Outcome<std::string> profile_create(const CommandContext& c) {
  // The whole record is read before the administrator step, so a missing field is reported even to
  // a member.
  OV_TRY(auto profile, c.args.record("profile", json::from_value<profiles::NewProfile>));
  OV_CHECK(c.admin());
  return reply(profiles::create_profile_in_job(c.state.db, profile, c.state.initial_password, blocking_pool_runner()));
}

// `features` may be absent or null, and both keep the stored list; the other three arguments are
// required.
ov::Outcome<std::string> profile_update(const CommandContext& c) {
  OV_TRY(auto id, c.args.int64("id"));
  OV_TRY(auto display_name, c.args.text("displayName"));
  OV_TRY(auto role, c.args.text("role"));
  OV_TRY(auto features, c.args.optional_text_list("features"));
  OV_CHECK(c.admin());
  return reply(profiles::update_profile(c.db(), id, display_name, role, features));
}

ov::Outcome<std::string> profile_delete(const CommandContext& c) {
  OV_TRY(auto id, c.args.int64("id"));
  // The administrator's own id is needed here, not just the check: `delete_other_profile` compares
  // it with `id` and refuses when they are the same.
  OV_TRY(const profiles::Profile admin, c.admin());
  return reply(profiles::delete_other_profile(c.db(), admin.id, id));
}

// Takes no id, so the list can only land on the caller's own profile. Unlike in `profile_update`,
// a null list is an argument error.
ov::Outcome<std::string> profile_set_features(const CommandContext& c) {
  OV_TRY(auto features, c.args.text_list("features"));
  // A feature list is an access right: an administrator chooses their own.
  OV_TRY(const profiles::Profile admin, c.admin());
  return reply(profiles::set_profile_features(c.db(), admin.id, features));
}

// Has no administrator step, as members change their own password too. The id comes from the
// signed-in profile and not from the arguments, so no other profile can be named; the dispatcher's
// sign-in check has to come first.
ov::Outcome<std::string> profile_change_password(const CommandContext& c) {
  OV_TRY(auto current, c.args.text("currentPassword"));
  OV_TRY(auto new_password, c.args.text("newPassword"));
  return reply(profiles::change_own_password_in_job(c.state.db, c.signed_in().id, current, new_password,
                                                    c.state.initial_password, blocking_pool_runner()));
}

// Asks for no current password: the administrator step stands in its place. The profile comes back
// with `must_change_password` set.
ov::Outcome<std::string> profile_reset_password(const CommandContext& c) {
  OV_TRY(auto id, c.args.int64("id"));
  OV_TRY(auto new_password, c.args.text("newPassword"));
  OV_CHECK(c.admin());
  return reply(
      profiles::reset_password_in_job(c.state.db, id, new_password, c.state.initial_password, blocking_pool_runner()));
}

}  // namespace app::commands

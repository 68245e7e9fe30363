#include "profiles/profile_jobs.h"

#include "base/outcome.h"
#include "base/try.h"
#include "profiles/administration.h"
#include "profiles/bootstrap.h"
#include "profiles/password_change.h"
#include "profiles/profile_readers.h"
#include "profiles/sign_in.h"

namespace profiles {
namespace {

// The job's own outcome, or `failure` followed by why the job did not complete.
ov::Outcome<Profile> run_job(const BlockingRunner& run_blocking, ProfileJob job, std::string_view failure) {
  auto ran = run_blocking(std::move(job));
  if (!ran) return ov::prefixed_failure(failure, ran.error());
  return std::move(*ran);
}

}  // namespace

ov::Outcome<ProfilesBootstrap> run_profiles_bootstrap(db::Database& db) { return read_profiles_bootstrap(db); }

ov::Outcome<std::optional<Profile>> run_profile_session(const Session& session, db::Database& db) {
  const auto id = session.profile_id();
  if (!id) return std::optional<Profile>();
  return load_profile(db, *id);
}

ov::Outcome<Profile> run_profile_login(const std::shared_ptr<db::Database>& db, Session& session,
                                       SignInThrottle& throttle, std::string_view username, std::string_view password,
                                       const BlockingRunner& run_blocking) {
  ProfileJob job = [db, &throttle, username = std::string(username), password = std::string(password)] {
    return sign_in(*db, throttle, username, password);
  };
  OV_TRY(Profile profile, run_job(run_blocking, std::move(job), "The sign-in could not run: "));
  session.store(profile.id);
  return profile;
}

void run_profile_logout(Session& session) { session.clear(); }

ov::Outcome<std::vector<Profile>> run_profile_list(const Session& session, db::Database& db) {
  OV_CHECK(require_admin(session, db));
  return list_profiles(db);
}

ov::Outcome<Profile> run_profile_create(const std::shared_ptr<db::Database>& db, const Session& session,
                                        const NewProfile& profile, const InitialPassword& initial,
                                        const BlockingRunner& run_blocking) {
  OV_CHECK(require_admin(session, *db));
  ProfileJob job = [db, profile, initial] { return create_profile(*db, profile, initial); };
  return run_job(run_blocking, std::move(job), "The profile could not be created: ");
}

ov::Outcome<Profile> run_profile_update(const Session& session, db::Database& db, std::int64_t id,
                                        std::string_view display_name, std::string_view role,
                                        const std::optional<std::vector<std::string>>& features) {
  OV_CHECK(require_admin(session, db));
  return update_profile(db, id, display_name, role, features);
}

ov::Outcome<void> run_profile_delete(const Session& session, db::Database& db, std::int64_t id) {
  OV_TRY(const Profile admin, require_admin(session, db));
  if (admin.id == id) return std::unexpected(std::string("You cannot delete the profile you are signed in with."));
  return delete_profile(db, id);
}

ov::Outcome<Profile> run_profile_set_features(const Session& session, db::Database& db,
                                              const std::vector<std::string>& features) {
  OV_TRY(const Profile admin, require_admin(session, db));
  return set_profile_features(db, admin.id, features);
}

ov::Outcome<Profile> run_profile_change_password(const std::shared_ptr<db::Database>& db, const Session& session,
                                                 std::string_view current, std::string_view new_password,
                                                 const InitialPassword& initial, const BlockingRunner& run_blocking) {
  OV_TRY(const Profile signed_in, require_signed_in(session, *db));
  ProfileJob job = [db, id = signed_in.id, current = std::string(current), next = std::string(new_password),
                    initial] { return change_own_password(*db, id, current, next, initial); };
  return run_job(run_blocking, std::move(job), "The password change could not run: ");
}

ov::Outcome<Profile> run_profile_reset_password(const std::shared_ptr<db::Database>& db, const Session& session,
                                                std::int64_t id, std::string_view new_password,
                                                const InitialPassword& initial, const BlockingRunner& run_blocking) {
  OV_CHECK(require_admin(session, *db));
  ProfileJob job = [db, id, next = std::string(new_password), initial] {
    return reset_profile_password(*db, id, next, initial);
  };
  return run_job(run_blocking, std::move(job), "The password reset could not run: ");
}

}  // namespace profiles

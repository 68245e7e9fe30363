/*
 * Packs each password operation into a self-contained callable, hands it to the caller's runner
 * and flattens the two layers of result that come back. Arguments that arrive as views or
 * references are copied into the callable, apart from the throttle, which is shared. Only signing
 * in has a further step: it stores the id in the session after the job has succeeded.
 */
#include "profiles/profile_jobs.h"

#include <string>

#include "base/try.h"
#include "profiles/administration.h"
#include "profiles/password_change.h"
#include "profiles/sign_in.h"

namespace profiles {
namespace {

// The job's own outcome, or `failure` followed by why the job did not complete.
ov::Outcome<Profile> run_job(const BlockingRunner& run_blocking, ProfileJob job, std::string_view failure) {
  // The outer result says whether the job ran to its end, the inner one what the operation
  // answered. Only an outer failure gets the prefix; a refusal such as a wrong password passes
  // through unchanged.
  auto ran = run_blocking(std::move(job));
  if (!ran) return ov::prefixed_failure(failure, ran.error());
  return std::move(*ran);
}

}  // namespace

ov::Outcome<Profile> sign_in_to_session(const std::shared_ptr<db::Database>& db, Session& session,
                                        SignInThrottle& throttle, std::string_view username, std::string_view password,
                                        const BlockingRunner& run_blocking) {
  // The throttle is captured by reference so that attempts share one state; it must outlive the
  // job.
  ProfileJob job = [db, &throttle, username = std::string(username), password = std::string(password)] {
    return sign_in(*db, throttle, username, password);
  };
  OV_TRY(Profile profile, run_job(run_blocking, std::move(job), "The sign-in could not run: "));
  // Reached only with a profile in hand, and run on the calling side, so the job never touches the
  // session.
  session.store(profile.id);
  return profile;
}

ov::Outcome<Profile> create_profile_in_job(const std::shared_ptr<db::Database>& db, const NewProfile& profile,
                                           const InitialPassword& initial, const BlockingRunner& run_blocking) {
  ProfileJob job = [db, profile, initial] { return create_profile(*db, profile, initial); };
  return run_job(run_blocking, std::move(job), "The profile could not be created: ");
}

ov::Outcome<Profile> change_own_password_in_job(const std::shared_ptr<db::Database>& db, std::int64_t id,
                                                std::string_view current, std::string_view new_password,
                                                const InitialPassword& initial, const BlockingRunner& run_blocking) {
  ProfileJob job = [db, id, current = std::string(current), next = std::string(new_password), initial] {
    return change_own_password(*db, id, current, next, initial);
  };
  return run_job(run_blocking, std::move(job), "The password change could not run: ");
}

ov::Outcome<Profile> reset_password_in_job(const std::shared_ptr<db::Database>& db, std::int64_t id,
                                           std::string_view new_password, const InitialPassword& initial,
                                           const BlockingRunner& run_blocking) {
  ProfileJob job = [db, id, next = std::string(new_password), initial] {
    return reset_profile_password(*db, id, next, initial);
  };
  return run_job(run_blocking, std::move(job), "The password reset could not run: ");
}

}  // namespace profiles

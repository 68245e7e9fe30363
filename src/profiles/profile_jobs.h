// The profile operations that derive password keys, each run as one job on
// the runtime's pool for blocking work: signing in (which then stores the
// session), creating a profile, changing one's own password and resetting
// another's. The caller passes a `BlockingRunner` that runs the job and waits
// for it; the job owns its own copies of what it needs (a clone of the
// database handle, the argument texts, the initial password). Each answers
// the value or the whole message.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "profiles/initial_password.h"
#include "profiles/new_profile.h"
#include "profiles/profile_records.h"
#include "profiles/session.h"
#include "profiles/sign_in_throttle.h"

namespace profiles {

using ProfileJob = std::function<ov::Outcome<Profile>()>;
// Runs the job to its end on the blocking pool and answers its outcome, or,
// when the job could not complete (it threw or was cancelled), the runtime's
// description of that failure.
using BlockingRunner = std::function<ov::Outcome<ov::Outcome<Profile>>(ProfileJob)>;

// Sign-in as one job; on success the id replaces the session's, on failure
// the session keeps what it held. "The sign-in could not run: {}" when the
// job does not complete.
ov::Outcome<Profile> sign_in_to_session(const std::shared_ptr<db::Database>& db, Session& session,
                                        SignInThrottle& throttle, std::string_view username, std::string_view password,
                                        const BlockingRunner& run_blocking);

// Creation as one job. "The profile could not be created: {}".
ov::Outcome<Profile> create_profile_in_job(const std::shared_ptr<db::Database>& db, const NewProfile& profile,
                                           const InitialPassword& initial, const BlockingRunner& run_blocking);

// The change of profile `id`'s own password as one job.
// "The password change could not run: {}".
ov::Outcome<Profile> change_own_password_in_job(const std::shared_ptr<db::Database>& db, std::int64_t id,
                                                std::string_view current, std::string_view new_password,
                                                const InitialPassword& initial, const BlockingRunner& run_blocking);

// The reset of profile `id`'s password as one job.
// "The password reset could not run: {}".
ov::Outcome<Profile> reset_password_in_job(const std::shared_ptr<db::Database>& db, std::int64_t id,
                                           std::string_view new_password, const InitialPassword& initial,
                                           const BlockingRunner& run_blocking);

}  // namespace profiles

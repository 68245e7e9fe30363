// The bodies of the eleven profile commands. Each returns the value the
// command answers or the whole message it answers with (these commands add
// no prefix). The command interface reads the arguments and passes the
// pieces of the application state each body names.
//
// The four bodies that derive password keys take a `BlockingRunner`: the
// command interface runs the given job on the runtime's pool for blocking
// work and waits for it. The guard runs first on the caller's thread; the job
// owns its own copies of what it needs (a clone of the database handle, the
// argument texts, the initial password).
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// profiles_bootstrap (not gated).
ov::Outcome<ProfilesBootstrap> run_profiles_bootstrap(db::Database& db);

// profile_session (not gated): the signed-in profile as stored now, or none
// when nobody is signed in or its row is gone (the session is left as it is).
ov::Outcome<std::optional<Profile>> run_profile_session(const Session& session, db::Database& db);

// profile_login (task, not gated): sign-in as one blocking job; on success
// the id replaces the session's, on failure the session keeps what it held.
// "The sign-in could not run: {}" when the job does not complete.
ov::Outcome<Profile> run_profile_login(const std::shared_ptr<db::Database>& db, Session& session,
                                       SignInThrottle& throttle, std::string_view username, std::string_view password,
                                       const BlockingRunner& run_blocking);

// profile_logout: clears the session; no database row is read or written.
void run_profile_logout(Session& session);

// profile_list: administrators only.
ov::Outcome<std::vector<Profile>> run_profile_list(const Session& session, db::Database& db);

// profile_create (task): `require_admin`, then creation as one blocking job.
// "The profile could not be created: {}" when the job does not complete.
ov::Outcome<Profile> run_profile_create(const std::shared_ptr<db::Database>& db, const Session& session,
                                        const NewProfile& profile, const InitialPassword& initial,
                                        const BlockingRunner& run_blocking);

// profile_update: `require_admin`, then `update_profile`.
ov::Outcome<Profile> run_profile_update(const Session& session, db::Database& db, std::int64_t id,
                                        std::string_view display_name, std::string_view role,
                                        const std::optional<std::vector<std::string>>& features);

// profile_delete: `require_admin`; one's own profile is refused before
// anything is deleted.
ov::Outcome<void> run_profile_delete(const Session& session, db::Database& db, std::int64_t id);

// profile_set_features: administrators only (a feature list is an access
// right); stores the list for the signed-in administrator's own profile.
ov::Outcome<Profile> run_profile_set_features(const Session& session, db::Database& db,
                                              const std::vector<std::string>& features);

// profile_change_password (task): `require_signed_in`, then the own change as
// one blocking job. "The password change could not run: {}".
ov::Outcome<Profile> run_profile_change_password(const std::shared_ptr<db::Database>& db, const Session& session,
                                                 std::string_view current, std::string_view new_password,
                                                 const InitialPassword& initial, const BlockingRunner& run_blocking);

// profile_reset_password (task): `require_admin`, then the reset of profile
// `id` as one blocking job. "The password reset could not run: {}".
ov::Outcome<Profile> run_profile_reset_password(const std::shared_ptr<db::Database>& db, const Session& session,
                                                std::int64_t id, std::string_view new_password,
                                                const InitialPassword& initial, const BlockingRunner& run_blocking);

}  // namespace profiles

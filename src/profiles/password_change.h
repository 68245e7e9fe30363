// A new password record for an existing profile: the signed-in profile's own
// change (current password required; afterwards it no longer must change it)
// and an administrator's reset (afterwards the profile must change it). Both
// derive at least one key of PASSWORD_ROUNDS rounds: run them off the main
// thread. Neither touches the session or the sign-in throttle.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "profiles/initial_password.h"
#include "profiles/profile_records.h"

namespace profiles {

// Checks the current password first, then the rules, then that the new one
// differs byte for byte; writes nothing before every check has passed.
ov::Outcome<Profile> change_own_password(db::Database& database, std::int64_t id, std::string_view current,
                                         std::string_view new_password, const InitialPassword& initial);

// Reads no password record, so it also repairs a damaged one.
ov::Outcome<Profile> reset_profile_password(db::Database& database, std::int64_t id, std::string_view new_password,
                                            const InitialPassword& initial);

}  // namespace profiles

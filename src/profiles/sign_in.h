// Sign-in: a user name and password checked against the stored record, with
// the wrong-password throttle. It does not touch the session; the login
// command stores the id after a success.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "profiles/profile_records.h"
#include "profiles/sign_in_throttle.h"

namespace profiles {

// The signed-in profile, already carrying its new last_login_at, or one of
// the whole messages of sign-in. A name no profile has and a wrong password
// answer the same text and both count against the name, from the moment the
// attempt starts (see SignInThrottle); empty input, a name longer than any
// profile's, a locked name, a damaged record and storage failures count
// nothing. The password is used exactly as typed.
ov::Outcome<Profile> sign_in(db::Database& database, SignInThrottle& throttle, std::string_view username,
                             std::string_view password);

}  // namespace profiles

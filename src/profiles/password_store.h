// Storing a new password for an existing profile: a new salt and key every
// time, written in one UPDATE after the hashing is done.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"

namespace profiles {

// "Could not save the new password: " and the cause, or "That profile no
// longer exists." when no row has the id.
ov::Outcome<void> store_profile_password(db::Database& database, std::int64_t id, std::string_view password,
                                         bool must_change);

}  // namespace profiles

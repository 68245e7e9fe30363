// Readers above the profile store that turn a storage failure into the
// message the profile operations answer with.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "profiles/profile_records.h"

namespace profiles {

// The password record of a user name, looked up in its normal form; a
// failure is "Could not read that profile: " and the cause.
ov::Outcome<std::optional<LoginRecord>> read_login_record(db::Database& database, std::string_view username);

// The number of profiles whose role is exactly "admin"; a failure is
// "Could not read the profiles: " and the cause.
ov::Outcome<std::int64_t> count_admin_profiles(db::Database& database);

// The profile with that id, or none; a failure is
// "Could not read that profile: " and the cause.
ov::Outcome<std::optional<Profile>> load_profile(db::Database& database, std::int64_t id);

// `load_profile`, with a missing profile answered by `missing`.
ov::Outcome<Profile> load_existing_profile(db::Database& database, std::int64_t id, std::string_view missing);

inline constexpr std::string_view PROFILE_GONE = "That profile no longer exists.";

}  // namespace profiles

// Readers above the profile store that turn a storage failure into the
// message the profile operations answer with.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "database/database.h"
#include "profiles/profile_records.h"

namespace profiles {

// The password record of a user name, looked up in its normal form; a
// failure is "Could not read that profile: " and the cause.
std::expected<std::optional<LoginRecord>, std::string> read_login_record(db::Database& db, std::string_view username);

// The number of profiles whose role is exactly "admin"; a failure is
// "Could not read the profiles: " and the cause.
std::expected<std::int64_t, std::string> count_admin_profiles(db::Database& db);

// The profile with that id, or none; a failure is
// "Could not read that profile: " and the cause.
std::expected<std::optional<Profile>, std::string> load_profile(db::Database& db, std::int64_t id);

// `load_profile`, with a missing profile answered by `missing`.
std::expected<Profile, std::string> load_existing_profile(db::Database& db, std::int64_t id, std::string_view missing);

inline constexpr std::string_view PROFILE_GONE = "That profile no longer exists.";

}  // namespace profiles

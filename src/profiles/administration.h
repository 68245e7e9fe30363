// Profile administration: creating, changing, listing and removing profiles
// under their rules, and storing a profile's feature choice. Each operation
// tests its rules in a fixed order and answers the first broken one with a
// whole sentence; none of them touches the session.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "profiles/initial_password.h"
#include "profiles/new_profile.h"
#include "profiles/profile_records.h"

namespace profiles {

inline constexpr std::size_t MAX_DISPLAY_NAME_CHARS = 60;

// Hashes the password (PASSWORD_ROUNDS rounds): run it off the main thread.
ov::Outcome<Profile> create_profile(db::Database& database, const NewProfile& profile, const InitialPassword& initial);

// Changes the display name and role, and the features when a list is given
// (none keeps the stored list). The last administrator stays an admin.
ov::Outcome<Profile> update_profile(db::Database& database, std::int64_t id, std::string_view display_name,
                                    std::string_view role, const std::optional<std::vector<std::string>>& features);

// The last administrator cannot be deleted.
ov::Outcome<void> delete_profile(db::Database& database, std::int64_t id);

// `delete_profile` for the one signed in as `signed_in_id`: one's own profile
// is refused before anything is deleted.
ov::Outcome<void> delete_other_profile(db::Database& database, std::int64_t signed_in_id, std::int64_t id);

// Administrators first, then by user name.
ov::Outcome<std::vector<Profile>> list_profiles(db::Database& database);

// Stores the normalised list as the profile's features.
ov::Outcome<Profile> set_profile_features(db::Database& database, std::int64_t id,
                                          const std::vector<std::string>& features);

}  // namespace profiles

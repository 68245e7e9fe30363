// The one normal form of a user name, used wherever a name is stored, looked
// up, compared or counted: Unicode White_Space trimmed at both ends, then the
// full Unicode lower-case mapping (so the Kelvin sign becomes "k"). And the
// length a normalised name may have, counted in characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace profiles {

inline constexpr std::size_t MIN_USERNAME_CHARS = 3;
inline constexpr std::size_t MAX_USERNAME_CHARS = 32;
// No profile has a longer name: creation refuses it, and so does sign-in.
inline constexpr std::string_view USERNAME_TOO_LONG = "Keep usernames under 32 characters.";

std::string normalize_username(std::string_view username);

}  // namespace profiles

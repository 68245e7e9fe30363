// The one normal form of a user name, used wherever a name is stored, looked
// up, compared or counted: Unicode White_Space trimmed at both ends, then the
// full Unicode lower-case mapping (so the Kelvin sign becomes "k").
#pragma once

#include <string>
#include <string_view>

namespace profiles {

std::string normalize_username(std::string_view username);

}  // namespace profiles

// The rules every new password must pass, tested in a fixed order; the first
// broken rule's sentence is the answer. No message ever repeats a password.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "profiles/initial_password.h"

namespace profiles {

inline constexpr std::size_t MIN_PASSWORD_CHARS = 8;
inline constexpr std::size_t MAX_PASSWORD_CHARS = 200;

// 8 to 200 characters (Unicode scalar values); not the initial password in
// any ASCII letter case; not the normalised username, nor it followed by "1"
// or "123", once lower-cased (skipped for a blank username).
ov::Outcome<void> check_password_rules(std::string_view password, std::string_view username,
                                       const InitialPassword& initial);

}  // namespace profiles

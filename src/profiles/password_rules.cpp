/*
 * Tests a new password for length, then against the initial password, then against the username,
 * and returns the sentence of the first rule it breaks. Nothing is stored or changed.
 */
#include "profiles/password_rules.h"

#include "base/format.h"
#include "base/outcome.h"
#include "profiles/username.h"
#include "text/case.h"
#include "text/utf8.h"

namespace profiles {

ov::Outcome<void> check_password_rules(std::string_view password, std::string_view username,
                                       const InitialPassword& initial) {
  // Characters are counted, not bytes: seven two-byte letters are 14 bytes and still too short.
  const std::size_t chars = text::count_scalars(password);
  if (chars < MIN_PASSWORD_CHARS) {
    return std::unexpected(
        ov::format("Use at least {} characters. The default password is not allowed.", MIN_PASSWORD_CHARS));
  }
  if (chars > MAX_PASSWORD_CHARS) {
    return std::unexpected(std::string("That password is too long; keep it under 200 characters."));
  }
  if (initial.matches_ignoring_ascii_case(password)) {
    return std::unexpected(std::string("That password is the default and cannot be kept. Choose something else."));
  }
  const std::string name = normalize_username(username);
  if (!name.empty()) {
    // The password is lower-cased but not trimmed. For the name "alexandra", "Alexandra123" is
    // refused, while "alexandra12" and " alexandra" pass.
    const std::string lowered = text::to_lower(password);
    if (lowered == name || lowered == name + "1" || lowered == name + "123") {
      return std::unexpected(std::string("That password is your username. Choose something private."));
    }
  }
  return {};
}

}  // namespace profiles

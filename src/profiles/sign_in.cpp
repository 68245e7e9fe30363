#include "profiles/sign_in.h"

#include "base/format.h"
#include "base/outcome.h"
#include "profiles/password_hash.h"
#include "profiles/profile_readers.h"
#include "profiles/username.h"
#include "text/clock.h"

namespace profiles {
namespace {

constexpr std::string_view NO_MATCH = "That username and password do not match.";

}  // namespace

ov::Outcome<Profile> sign_in(db::Database& db, SignInThrottle& throttle, std::string_view username,
                             std::string_view password) {
  const std::string name = normalize_username(username);
  if (password.empty() || name.empty()) return std::unexpected(std::string("Enter your username and password."));

  if (const auto seconds = throttle.locked_seconds(name)) {
    return std::unexpected(ov::format("Too many wrong passwords. Try again in {} seconds.", *seconds));
  }

  auto record = read_login_record(db, name);
  if (!record) return std::unexpected(std::move(record.error()));
  if (!*record) {
    // No key is derived for a name nobody has.
    throttle.note_failed_sign_in(name);
    return std::unexpected(std::string(NO_MATCH));
  }

  auto check = verify_password(**record, password);
  if (!check) return ov::prefixed_failure("Could not check the password: ", check.error());
  switch (*check) {
    case PasswordCheck::damaged:
      return std::unexpected(std::string(DAMAGED_PASSWORD_RECORD));
    case PasswordCheck::wrong:
      throttle.note_failed_sign_in(name);
      return std::unexpected(std::string(NO_MATCH));
    case PasswordCheck::right:
      break;
  }
  throttle.clear_failed_sign_ins(name);

  const std::int64_t id = (*record)->id;
  auto recorded = db.set_last_login(id, text::now_rfc3339());
  if (!recorded) return ov::prefixed_failure("Could not record the sign-in: ", recorded.error());
  return load_existing_profile(db, id, "That profile disappeared while signing in.");
}

}  // namespace profiles

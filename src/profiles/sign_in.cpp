#include "profiles/sign_in.h"

#include "base/format.h"
#include "base/outcome.h"
#include "profiles/password_hash.h"
#include "profiles/profile_readers.h"
#include "profiles/username.h"
#include "text/clock.h"
#include "text/utf8.h"
#include "profiles/profile_store.h"

namespace profiles {
namespace {

constexpr std::string_view NO_MATCH = "That username and password do not match.";

}  // namespace

ov::Outcome<Profile> sign_in(db::Database& database, SignInThrottle& throttle, std::string_view username,
                             std::string_view password) {
  using Outcome = SignInThrottle::Outcome;
  const std::string name = normalize_username(username);
  if (password.empty() || name.empty()) return std::unexpected(std::string("Enter your username and password."));
  // No profile has a longer name; such a name never reaches the throttle's table.
  if (text::count_scalars(name) > MAX_USERNAME_CHARS) return std::unexpected(std::string(USERNAME_TOO_LONG));

  // The attempt counts before its password is checked, so that attempts
  // running at the same time cannot check more than the throttle allows.
  auto attempt = throttle.reserve_attempt(name);
  if (!attempt) {
    return std::unexpected(ov::format("Too many wrong passwords. Try again in {} seconds.", attempt.error()));
  }
  auto fail = [&](Outcome outcome, std::string message) -> ov::Outcome<Profile> {
    throttle.settle(*attempt, outcome);
    return std::unexpected(std::move(message));
  };

  auto record = read_login_record(database, name);
  if (!record) return fail(Outcome::NotCounted, std::move(record.error()));
  // No key is derived for a name nobody has.
  if (!*record) return fail(Outcome::Wrong, std::string(NO_MATCH));

  auto check = verify_password(**record, password);
  if (!check) return fail(Outcome::NotCounted, "Could not check the password: " + check.error());
  switch (*check) {
    case PasswordCheck::damaged:
      return fail(Outcome::NotCounted, std::string(DAMAGED_PASSWORD_RECORD));
    case PasswordCheck::wrong:
      return fail(Outcome::Wrong, std::string(NO_MATCH));
    case PasswordCheck::right:
      break;
  }
  throttle.settle(*attempt, Outcome::Right);

  const std::int64_t id = (*record)->id;
  auto recorded = profiles::set_last_login(database, id, text::now_rfc3339());
  if (!recorded) return ov::prefixed_failure("Could not record the sign-in: ", recorded.error());
  return load_existing_profile(database, id, "That profile disappeared while signing in.");
}

}  // namespace profiles

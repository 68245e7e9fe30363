/*
 * Replaces the password of an existing profile, either on the strength of the current password or
 * as a reset without it. Both paths load the profile, test the new password against the rules,
 * store it and load the profile again; a failing step returns its error at once, so the store is
 * reached last.
 */
#include "profiles/password_change.h"

#include "base/outcome.h"
#include "base/try.h"
#include "profiles/password_hash.h"
#include "profiles/password_rules.h"
#include "profiles/password_store.h"
#include "profiles/profile_readers.h"

namespace profiles {

ov::Outcome<Profile> change_own_password(db::Database& database, std::int64_t id, std::string_view current,
                                         std::string_view new_password, const InitialPassword& initial) {
  OV_TRY(const Profile profile, load_existing_profile(database, id, PROFILE_GONE));
  // Login records are looked up by username, so the profile has to be loaded first. No record at
  // this point gets the same answer as a missing profile.
  OV_TRY(const auto record, read_login_record(database, profile.username));
  if (!record) return std::unexpected(std::string(PROFILE_GONE));

  auto check = verify_password(*record, current);
  if (!check) return ov::prefixed_failure("Could not check the password: ", check.error());
  if (*check == PasswordCheck::damaged) return std::unexpected(std::string(DAMAGED_PASSWORD_RECORD));
  if (*check == PasswordCheck::wrong) return std::unexpected(std::string("Your current password is not right."));

  OV_CHECK(check_password_rules(new_password, profile.username, initial));
  // The current password has just been verified, so comparing the two typed texts is enough and no
  // second key is derived.
  if (new_password == current) {
    return std::unexpected(std::string("The new password has to be different from the old one."));
  }
  // The last argument is the must-change flag: false here, since the owner chose this password,
  // and true in the reset.
  OV_CHECK(store_profile_password(database, id, new_password, false));
  return load_existing_profile(database, id, PROFILE_GONE);
}

ov::Outcome<Profile> reset_profile_password(db::Database& database, std::int64_t id, std::string_view new_password,
                                            const InitialPassword& initial) {
  OV_TRY(const Profile profile, load_existing_profile(database, id, PROFILE_GONE));
  OV_CHECK(check_password_rules(new_password, profile.username, initial));
  OV_CHECK(store_profile_password(database, id, new_password, true));
  // Loaded again because the profile read above still holds the must-change flag from before the
  // write.
  return load_existing_profile(database, id, PROFILE_GONE);
}

}  // namespace profiles

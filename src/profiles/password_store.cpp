/*
 * Derives the new hash and salt before touching the database, so a hashing failure leaves the
 * stored row unchanged.
 */
#include "profiles/password_store.h"

#include "base/outcome.h"
#include "profiles/password_hash.h"
#include "profiles/profile_readers.h"
#include "profiles/profile_store.h"

namespace profiles {

ov::Outcome<void> store_profile_password(db::Database& database, std::int64_t id, std::string_view password,
                                         bool must_change) {
  constexpr std::string_view failure = "Could not save the new password: ";
  auto record = make_password_record(password);
  if (!record) return ov::prefixed_failure(failure, record.error());
  auto changed =
      profiles::write_profile_password(database, id, record->password_hash, record->password_salt, must_change);
  if (!changed) return ov::prefixed_failure(failure, changed.error());
  // An UPDATE whose WHERE matches no row still succeeds, so the count of 0 is what reveals a
  // missing id.
  if (*changed == 0) return std::unexpected(std::string(PROFILE_GONE));
  return {};
}

}  // namespace profiles

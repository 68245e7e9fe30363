/*
 * Turns an empty profiles table into one with a first administrator, and reports whether anyone
 * has signed in yet. Both functions count rows afresh on each call and keep no state between
 * calls. A store error is passed on behind a prefix naming the step that failed.
 */
#include "profiles/bootstrap.h"

#include "base/outcome.h"
#include "profiles/password_hash.h"
#include "profiles/profile_store.h"

namespace profiles {
namespace {

constexpr std::string_view READ_FAILED = "Could not read the profiles: ";

}  // namespace

ov::Outcome<void> ensure_admin_profile(db::Database& database, const InitialPassword& initial,
                                       const std::filesystem::path& password_file) {
  auto total = profiles::count_profiles(database);
  if (!total) return ov::prefixed_failure(READ_FAILED, total.error());
  // This test comes before the one for an initial password, so an installation that already has
  // profiles starts without the setting.
  if (*total > 0) return {};
  if (!initial.given()) return std::unexpected(missing_initial_password(password_file));

  constexpr std::string_view create_failed = "Could not create the admin profile: ";
  // The record is derived before anything is written, so a failure here leaves the table empty.
  auto record = make_password_record(initial.text());
  if (!record) return ov::prefixed_failure(create_failed, record.error());
  auto inserted = profiles::insert_bootstrap_admin(database, record->password_hash, record->password_salt);
  if (!inserted) return ov::prefixed_failure(create_failed, inserted.error());
  return {};
}

ov::Outcome<ProfilesBootstrap> read_profiles_bootstrap(db::Database& database) {
  auto total = profiles::count_profiles(database);
  if (!total) return ov::prefixed_failure(READ_FAILED, total.error());
  auto signed_in = profiles::count_signed_in_profiles(database);
  if (!signed_in) return ov::prefixed_failure(READ_FAILED, signed_in.error());
  return ProfilesBootstrap{*signed_in == 0, *total};
}

}  // namespace profiles

/*
 * Wraps store reads so that a storage error gains a prefix, while an absent row remains a success
 * holding an empty optional. Only `load_existing_profile` turns that empty optional into an error.
 */
#include "profiles/profile_readers.h"

#include "base/outcome.h"
#include "profiles/username.h"
#include "profiles/profile_store.h"

namespace profiles {

ov::Outcome<std::optional<LoginRecord>> read_login_record(db::Database& database, std::string_view username) {
  auto record = profiles::get_login_record(database, normalize_username(username));
  if (!record) return ov::prefixed_failure("Could not read that profile: ", record.error());
  return std::move(*record);
}

ov::Outcome<std::int64_t> count_admin_profiles(db::Database& database) {
  auto admins = profiles::count_admins(database);
  if (!admins) return ov::prefixed_failure("Could not read the profiles: ", admins.error());
  return *admins;
}

ov::Outcome<std::optional<Profile>> load_profile(db::Database& database, std::int64_t id) {
  auto profile = profiles::get_profile(database, id);
  if (!profile) return ov::prefixed_failure("Could not read that profile: ", profile.error());
  return std::move(*profile);
}

ov::Outcome<Profile> load_existing_profile(db::Database& database, std::int64_t id, std::string_view missing) {
  auto profile = load_profile(database, id);
  // This error already has its prefix from `load_profile`, so adding one here would double it.
  if (!profile) return std::unexpected(std::move(profile.error()));
  if (!*profile) return std::unexpected(std::string(missing));
  // The first star opens the outcome and the second the optional; both were checked above, in that
  // order.
  return std::move(**profile);
}

}  // namespace profiles

/*
 * Keeps the signed-in id and turns it into a profile read afresh from the database. Both loaders
 * copy the id and let go of the mutex before the query, so a slow read never blocks a sign-in or
 * sign-out.
 */
#include "profiles/session.h"

#include "base/outcome.h"
#include "profiles/profile_readers.h"

namespace profiles {

std::optional<std::int64_t> Session::profile_id() const {
  std::lock_guard guard(mutex_);
  return profile_id_;
}

void Session::store(std::int64_t profile_id) {
  std::lock_guard guard(mutex_);
  profile_id_ = profile_id;
}

void Session::clear() {
  std::lock_guard guard(mutex_);
  profile_id_.reset();
}

ov::Outcome<Profile> require_signed_in(const Session& session, db::Database& database) {
  const auto id = session.profile_id();  // the session lock is released here
  if (!id) return std::unexpected(std::string(SIGN_IN_FIRST));
  return load_existing_profile(database, *id, PROFILE_GONE);
}

ov::Outcome<Profile> require_admin(const Profile& profile) {
  if (profile.role != "admin") return std::unexpected(std::string(ADMIN_ONLY));
  return profile;
}

ov::Outcome<std::optional<Profile>> session_profile(const Session& session, db::Database& database) {
  const auto id = session.profile_id();
  if (!id) return std::optional<Profile>();
  // A missing row is an empty result here, whereas require_signed_in makes it an error.
  return load_profile(database, *id);
}

}  // namespace profiles

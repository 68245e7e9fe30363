// The signed-in session: the id of one signed-in profile, in memory only,
// behind its own lock (held only to copy, replace or clear the id); the guard
// that reloads that profile for a command that needs one, and the
// administrator check of the profile it gave.
#pragma once

#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "profiles/profile_records.h"

namespace profiles {

class Session {
 public:
  Session() = default;  // nobody signed in
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::optional<std::int64_t> profile_id() const;
  // A later sign-in replaces an earlier one.
  void store(std::int64_t profile_id);
  void clear();

 private:
  mutable std::mutex mutex_;
  std::optional<std::int64_t> profile_id_;
};

inline constexpr std::string_view SIGN_IN_FIRST = "Sign in first.";
inline constexpr std::string_view ADMIN_ONLY = "Only an admin can do that.";

// The signed-in profile as stored now: "Sign in first." with nobody signed
// in, "That profile no longer exists." when its row is gone, or the reader's
// "Could not read that profile: {}".
ov::Outcome<Profile> require_signed_in(const Session& session, db::Database& database);

// The signed-in profile when its role is exactly "admin", else
// "Only an admin can do that.".
ov::Outcome<Profile> require_admin(const Profile& profile);

// The signed-in profile as stored now, or none when nobody is signed in or
// its row is gone (the session is left as it is).
ov::Outcome<std::optional<Profile>> session_profile(const Session& session, db::Database& database);

}  // namespace profiles

// The profile records: `Profile` (a profile as the rest of the system sees it),
// `LoginRecord` (its password record, never serialised) and `ProfilesBootstrap`
// (the first-run facts), with their row mappers and JSON forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/row.h"
#include "database/core/storage_error.h"

namespace profiles {

// The iteration count of every password record this system writes.
inline constexpr std::uint32_t PASSWORD_ROUNDS = 120000;

struct Profile {
  std::int64_t id = 0;
  std::string username;
  std::string display_name;
  std::string role;
  std::optional<std::vector<std::string>> features;
  bool must_change_password = false;
  std::string created_at;
  std::optional<std::string> last_login_at;

  bool operator==(const Profile&) const = default;
};

// Handed only to the password code and dropped once the check is done.
struct LoginRecord {
  std::int64_t id = 0;
  std::string password_hash;
  std::string password_salt;
  std::uint32_t password_rounds = 0;
};

struct ProfilesBootstrap {
  bool first_run = false;
  std::int64_t profile_count = 0;

  bool operator==(const ProfilesBootstrap&) const = default;
};

// The columns of every query that yields profiles, in mapping order. The
// password columns are never among them.
inline constexpr std::string_view PROFILE_COLUMNS =
    "id, username, display_name, role, features, must_change_password, created_at, last_login_at";
// The columns of the one query that reads a password record, in mapping order.
inline constexpr std::string_view LOGIN_RECORD_COLUMNS = "id, password_hash, password_salt, password_rounds";

db::StorageResult<Profile> map_profile_row(const db::Row& row);
db::StorageResult<LoginRecord> map_login_record_row(const db::Row& row);

void write_json(std::string& out, const Profile& profile);
void write_json(std::string& out, const ProfilesBootstrap& facts);

}  // namespace profiles

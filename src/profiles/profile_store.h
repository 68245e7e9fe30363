// The profile store: single statements on the profiles table of the
// database. Only get_login_record reads the password columns; only
// insert_profile, insert_bootstrap_admin and write_profile_password write
// them, always with the round count PASSWORD_ROUNDS. No matching row is none
// or a count of 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "profiles/profile_records.h"

namespace profiles {

db::StorageResult<std::optional<Profile>> get_profile(db::Database& database, std::int64_t id);
db::StorageResult<std::optional<LoginRecord>> get_login_record(db::Database& database, std::string_view username);
// Administrators (role exactly 'admin') first, then by username, binary order.
db::StorageResult<std::vector<Profile>> list_profile_rows(db::Database& database);
db::StorageResult<std::size_t> write_profile_features(db::Database& database, std::int64_t id,
                                                      const std::vector<std::string>& features);
db::StorageResult<std::size_t> write_profile_password(db::Database& database, std::int64_t id,
                                                      std::string_view password_hash, std::string_view password_salt,
                                                      bool must_change);
db::StorageResult<std::size_t> set_last_login(db::Database& database, std::int64_t id, std::string_view last_login_at);
// Answers the new row's id, read under the same hold of the lock.
db::StorageResult<std::int64_t> insert_profile(db::Database& database, std::string_view username,
                                               std::string_view display_name, std::string_view role,
                                               const std::optional<std::string>& features,
                                               std::string_view password_hash, std::string_view password_salt,
                                               std::string_view created_at);
// The first administrator: "admin" / "Administrator", must change password.
db::StorageResult<void> insert_bootstrap_admin(db::Database& database, std::string_view password_hash,
                                               std::string_view password_salt);
db::StorageResult<std::size_t> delete_profile_row(db::Database& database, std::int64_t id);
// A features text of none keeps the stored column.
db::StorageResult<std::size_t> update_profile_row(db::Database& database, std::int64_t id,
                                                  std::string_view display_name, std::string_view role,
                                                  const std::optional<std::string>& features);
db::StorageResult<std::int64_t> count_profiles(db::Database& database);
db::StorageResult<std::int64_t> count_admins(db::Database& database);
db::StorageResult<std::int64_t> count_signed_in_profiles(db::Database& database);

}  // namespace profiles

// The profile store: every statement on the profiles table.
#include "profiles/profile_store.h"

#include "base/format.h"
#include "json/writer.h"
#include "text/clock.h"

namespace profiles {
namespace {

using db::Connection;
using db::Database;
using db::param;
using db::Row;
using db::StorageResult;

// Widened to the signed 64-bit type in which the other integers are bound.
constexpr std::int64_t ROUNDS = PASSWORD_ROUNDS;

// Suits only statements that yield one row with an integer in front, as COUNT(*) does even on an
// empty table. The SQL is used as given, with no parameters bound.
StorageResult<std::int64_t> count(Database& database, std::string_view sql) {
  return database.locked(
      [&](Connection& conn) { return conn.query_one(sql, {}, [](const Row& row) { return row.int64(0); }); });
}

}  // namespace

// Only the constant column list is formatted into the SQL; the id is bound as ?1. The mapper reads
// by position, so the statement must select exactly that list.
StorageResult<std::optional<Profile>> get_profile(Database& database, std::int64_t id) {
  const std::string sql = ov::format("SELECT {} FROM profiles WHERE id = ?1", PROFILE_COLUMNS);
  return database.locked([&](Connection& conn) { return conn.query_optional(sql, {id}, map_profile_row); });
}

// The comparison uses the username as passed, so callers must normalise it first, as
// `read_login_record` does.
StorageResult<std::optional<LoginRecord>> get_login_record(Database& database, std::string_view username) {
  const std::string sql = ov::format("SELECT {} FROM profiles WHERE username = ?1", LOGIN_RECORD_COLUMNS);
  return database.locked([&](Connection& conn) { return conn.query_optional(sql, {username}, map_login_record_row); });
}

StorageResult<std::vector<Profile>> list_profile_rows(Database& database) {
  // The CASE gives administrators 0 and every other role 1, so the username decides only within
  // each group: admin "zed" comes before member "amy".
  const std::string sql = ov::format(
      "SELECT {} FROM profiles ORDER BY CASE role WHEN 'admin' THEN 0 ELSE 1 END, username", PROFILE_COLUMNS);
  return database.locked([&](Connection& conn) { return conn.query(sql, {}, map_profile_row); });
}

StorageResult<std::size_t> write_profile_features(Database& database, std::int64_t id,
                                                  const std::vector<std::string>& features) {
  // The list is turned into text before the lock is taken, which keeps the hold short. An empty
  // vector is stored as an empty list, not as NULL.
  const std::string list = json::string_list_text(features);
  return database.locked([&](Connection& conn) {
    return conn.execute("UPDATE profiles SET features = ?2 WHERE id = ?1", {id, list});
  });
}

// Hash, salt and round count change in one statement, because a new hash beside an old salt or
// count could no longer be verified. The flag is written every time, so a caller that passes false
// clears an earlier demand for a change.
StorageResult<std::size_t> write_profile_password(Database& database, std::int64_t id, std::string_view password_hash,
                                                  std::string_view password_salt, bool must_change) {
  return database.locked([&](Connection& conn) {
    return conn.execute(
        "UPDATE profiles SET password_hash = ?2, password_salt = ?3, password_rounds = ?4, "
        "must_change_password = ?5 WHERE id = ?1",
        {id, password_hash, password_salt, ROUNDS, param(must_change)});
  });
}

// Stores the given text as it stands; choosing the time and its format is left to the caller.
StorageResult<std::size_t> set_last_login(Database& database, std::int64_t id, std::string_view last_login_at) {
  return database.locked([&](Connection& conn) {
    return conn.execute("UPDATE profiles SET last_login_at = ?2 WHERE id = ?1", {id, last_login_at});
  });
}

StorageResult<std::int64_t> insert_profile(Database& database, std::string_view username, std::string_view display_name,
                                           std::string_view role, const std::optional<std::string>& features,
                                           std::string_view password_hash, std::string_view password_salt,
                                           std::string_view created_at) {
  // The return type is spelled out because the two returns have different types, which a lambda
  // could not deduce.
  return database.locked([&](Connection& conn) -> StorageResult<std::int64_t> {
    // The literal 0 means that a profile inserted here is not asked to change its password. An
    // absent features value is bound as NULL.
    auto inserted = conn.run(
        "INSERT INTO profiles (username, display_name, role, features, password_hash, password_salt, "
        "password_rounds, must_change_password, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8)",
        {username, display_name, role, param(features), password_hash, password_salt, ROUNDS, created_at});
    if (!inserted) return std::unexpected(inserted.error());
    // The row id belongs to the connection, not to the statement, so another insert between the
    // two calls would change it; holding the lock across both prevents that.
    return conn.last_insert_rowid();
  });
}

// Differs from `insert_profile` in its fixed name and role, its NULL features and the 1 that
// demands a password change. It does not check for existing profiles; that is up to the caller.
StorageResult<void> insert_bootstrap_admin(Database& database, std::string_view password_hash,
                                           std::string_view password_salt) {
  return database.locked([&](Connection& conn) {
    const std::string created_at = text::now_rfc3339();
    return conn.run(
        "INSERT INTO profiles (username, display_name, role, features, password_hash, password_salt, "
        "password_rounds, must_change_password, created_at) VALUES (?1, ?2, 'admin', NULL, ?3, ?4, ?5, 1, ?6)",
        {std::string_view("admin"), std::string_view("Administrator"), password_hash, password_salt, ROUNDS,
         created_at});
  });
}

// Deletes whatever row has the id, administrators included; rules such as keeping one's own
// profile must be applied before this call.
StorageResult<std::size_t> delete_profile_row(Database& database, std::int64_t id) {
  return database.locked([&](Connection& conn) { return conn.execute("DELETE FROM profiles WHERE id = ?1", {id}); });
}

StorageResult<std::size_t> update_profile_row(Database& database, std::int64_t id, std::string_view display_name,
                                              std::string_view role, const std::optional<std::string>& features) {
  return database.locked([&](Connection& conn) {
    // COALESCE takes the first value that is not NULL: with ["notes"] stored, a bound NULL keeps
    // it, while the text [] replaces it. For that reason this statement cannot set the column back
    // to NULL.
    return conn.execute(
        "UPDATE profiles SET display_name = ?2, role = ?3, features = COALESCE(?4, features) WHERE id = ?1",
        {id, display_name, role, param(features)});
  });
}

StorageResult<std::int64_t> count_profiles(Database& database) {
  return count(database, "SELECT COUNT(*) FROM profiles");
}

// The match is exact, so a role stored as "Admin" would not be counted; the ordering in
// `list_profile_rows` applies the same test.
StorageResult<std::int64_t> count_admins(Database& database) {
  return count(database, "SELECT COUNT(*) FROM profiles WHERE role = 'admin'");
}

// Counts profiles with a recorded sign-in time, however old, and not the sessions open now.
StorageResult<std::int64_t> count_signed_in_profiles(Database& database) {
  return count(database, "SELECT COUNT(*) FROM profiles WHERE last_login_at IS NOT NULL");
}

}  // namespace profiles

// The profile store: every statement on the profiles table.
#include "base/format.h"
#include "database/database.h"
#include "json/writer.h"
#include "text/clock.h"

namespace db {
namespace {

using profiles::LOGIN_RECORD_COLUMNS;
using profiles::PASSWORD_ROUNDS;
using profiles::PROFILE_COLUMNS;

constexpr std::int64_t ROUNDS = PASSWORD_ROUNDS;

StorageResult<std::int64_t> count(Database& db, std::string_view sql) {
  return db.locked([&](Connection& conn) {
    return conn.query_one(sql, {}, [](const Row& row) { return row.int64(0); });
  });
}

}  // namespace

StorageResult<std::optional<profiles::Profile>> Database::get_profile(std::int64_t id) {
  const std::string sql = ov::format("SELECT {} FROM profiles WHERE id = ?1", PROFILE_COLUMNS);
  return locked([&](Connection& conn) { return conn.query_optional(sql, {id}, profiles::map_profile_row); });
}

StorageResult<std::optional<profiles::LoginRecord>> Database::get_login_record(std::string_view username) {
  const std::string sql = ov::format("SELECT {} FROM profiles WHERE username = ?1", LOGIN_RECORD_COLUMNS);
  return locked([&](Connection& conn) { return conn.query_optional(sql, {username}, profiles::map_login_record_row); });
}

StorageResult<std::vector<profiles::Profile>> Database::list_profile_rows() {
  const std::string sql = ov::format(
      "SELECT {} FROM profiles ORDER BY CASE role WHEN 'admin' THEN 0 ELSE 1 END, username", PROFILE_COLUMNS);
  return locked([&](Connection& conn) { return conn.query(sql, {}, profiles::map_profile_row); });
}

StorageResult<std::size_t> Database::write_profile_features(std::int64_t id, const std::vector<std::string>& features) {
  const std::string list = json::string_list_text(features);
  return locked([&](Connection& conn) {
    return conn.execute("UPDATE profiles SET features = ?2 WHERE id = ?1", {id, list});
  });
}

StorageResult<std::size_t> Database::write_profile_password(std::int64_t id, std::string_view password_hash,
                                                            std::string_view password_salt, bool must_change) {
  return locked([&](Connection& conn) {
    return conn.execute(
        "UPDATE profiles SET password_hash = ?2, password_salt = ?3, password_rounds = ?4, "
        "must_change_password = ?5 WHERE id = ?1",
        {id, password_hash, password_salt, ROUNDS, param(must_change)});
  });
}

StorageResult<std::size_t> Database::set_last_login(std::int64_t id, std::string_view last_login_at) {
  return locked([&](Connection& conn) {
    return conn.execute("UPDATE profiles SET last_login_at = ?2 WHERE id = ?1", {id, last_login_at});
  });
}

StorageResult<std::int64_t> Database::insert_profile(std::string_view username, std::string_view display_name,
                                                     std::string_view role,
                                                     const std::optional<std::string>& features,
                                                     std::string_view password_hash, std::string_view password_salt,
                                                     std::string_view created_at) {
  return locked([&](Connection& conn) -> StorageResult<std::int64_t> {
    auto inserted = conn.run(
        "INSERT INTO profiles (username, display_name, role, features, password_hash, password_salt, "
        "password_rounds, must_change_password, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8)",
        {username, display_name, role, param(features), password_hash, password_salt, ROUNDS, created_at});
    if (!inserted) return std::unexpected(inserted.error());
    return conn.last_insert_rowid();
  });
}

StorageResult<void> Database::insert_bootstrap_admin(std::string_view password_hash, std::string_view password_salt) {
  return locked([&](Connection& conn) {
    const std::string created_at = text::now_rfc3339();
    return conn.run(
        "INSERT INTO profiles (username, display_name, role, features, password_hash, password_salt, "
        "password_rounds, must_change_password, created_at) VALUES (?1, ?2, 'admin', NULL, ?3, ?4, ?5, 1, ?6)",
        {std::string_view("admin"), std::string_view("Administrator"), password_hash, password_salt, ROUNDS,
         created_at});
  });
}

StorageResult<std::size_t> Database::delete_profile_row(std::int64_t id) {
  return locked([&](Connection& conn) { return conn.execute("DELETE FROM profiles WHERE id = ?1", {id}); });
}

StorageResult<std::size_t> Database::update_profile_row(std::int64_t id, std::string_view display_name,
                                                        std::string_view role,
                                                        const std::optional<std::string>& features) {
  return locked([&](Connection& conn) {
    return conn.execute(
        "UPDATE profiles SET display_name = ?2, role = ?3, features = COALESCE(?4, features) WHERE id = ?1",
        {id, display_name, role, param(features)});
  });
}

StorageResult<std::int64_t> Database::count_profiles() { return count(*this, "SELECT COUNT(*) FROM profiles"); }

StorageResult<std::int64_t> Database::count_admins() {
  return count(*this, "SELECT COUNT(*) FROM profiles WHERE role = 'admin'");
}

StorageResult<std::int64_t> Database::count_signed_in_profiles() {
  return count(*this, "SELECT COUNT(*) FROM profiles WHERE last_login_at IS NOT NULL");
}

}  // namespace db

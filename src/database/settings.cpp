/*
 * Reads and writes single values in app_settings by key, each with one statement run inside
 * locked. A key without a row reads as an empty optional; writing an existing key replaces its
 * value.
 */
#include "database/database.h"

namespace db {

StorageResult<std::optional<std::string>> Database::get_setting(std::string_view key) {
  return locked([&](Connection& conn) {
    return conn.query_optional("SELECT value FROM app_settings WHERE key = ?1", {key},
                               [](const Row& row) { return row.text(0); });
  });
}

StorageResult<void> Database::set_setting(std::string_view key, std::string_view value) {
  return locked([&](Connection& conn) {
    return conn.run(
        "INSERT INTO app_settings (key, value) VALUES (?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        {key, value});
  });
}

}  // namespace db

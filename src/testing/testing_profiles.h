// Test helpers for the profile tests: a fresh database behind a shared
// handle, and profile rows whose password record takes few rounds, so tests
// of sign-in and its throttle stay fast.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "profiles/password_hash.h"
#include "profiles/session.h"
#include "testing/fresh_database.h"
#include "testing/temp_dir.h"

namespace profiles::test_support {

// The checks in front of an administrator's command, in their order: the
// sign-in guard, then the administrator check of the profile it gave.
inline ov::Outcome<Profile> signed_in_admin(const Session& session, db::Database& database) {
  auto profile = require_signed_in(session, database);
  if (!profile) return profile;
  return require_admin(*profile);
}

// Runs the job inline, as the blocking pool would run it.
inline ov::Outcome<ov::Outcome<Profile>> run_inline(std::function<ov::Outcome<Profile>()> job) { return job(); }

// Stores a profile row with the given password record as it stands; its id.
inline std::int64_t add_raw_test_profile(db::Database& database, std::string_view username, std::string_view role,
                                         std::string_view hash, std::string_view salt, std::int64_t rounds) {
  return database.locked([&](db::Connection& conn) {
    auto inserted = conn.run(
        "INSERT INTO profiles (username, display_name, role, password_hash, password_salt, password_rounds, "
        "created_at) VALUES (?1, ?1, ?2, ?3, ?4, ?5, '2026-01-01T00:00:00+00:00')",
        {username, role, hash, salt, rounds});
    EXPECT_TRUE(inserted.has_value()) << inserted.error().message;
    return conn.last_insert_rowid();
  });
}

// A profile row whose password record is PBKDF2 of `password` with `rounds`
// rounds (few, so that signing in with it is quick); its id.
inline std::int64_t add_test_profile(db::Database& database, std::string_view username, std::string_view role,
                                     std::string_view password, std::uint32_t rounds = 1) {
  const std::string salt = make_password_salt().value();
  const std::string hash = hex_encode(pbkdf2_hmac_sha256(password, salt, rounds, 32).value());
  return add_raw_test_profile(database, username, role, hash, salt, rounds);
}

class ProfilesFixture : public ::testing::Test {
 protected:
  // A profile whose record is PBKDF2 of `password` with `rounds` rounds.
  std::int64_t add_profile(std::string_view username, std::string_view role, std::string_view password,
                           std::uint32_t rounds = 1) {
    return add_test_profile(*db, username, role, password, rounds);
  }

  std::int64_t add_raw_profile(std::string_view username, std::string_view role, std::string_view hash,
                               std::string_view salt, std::int64_t rounds) {
    return add_raw_test_profile(*db, username, role, hash, salt, rounds);
  }

  // One text column of a profile row, as stored.
  std::optional<std::string> text_column(std::int64_t id, std::string_view column) {
    const std::string query = "SELECT " + std::string(column) + " FROM profiles WHERE id = ?1";
    auto value = db->locked([&](db::Connection& conn) {
      return conn.query_one(query, {id}, [](const db::Row& row) { return row.optional_text(0); });
    });
    EXPECT_TRUE(value.has_value()) << value.error().message;
    return value ? *value : std::nullopt;
  }

  std::int64_t int_column(std::int64_t id, std::string_view column) {
    const std::string query = "SELECT " + std::string(column) + " FROM profiles WHERE id = ?1";
    auto value = db->locked([&](db::Connection& conn) {
      return conn.query_one(query, {id}, [](const db::Row& row) { return row.int64(0); });
    });
    EXPECT_TRUE(value.has_value()) << value.error().message;
    return value.value_or(-1);
  }

  testing_support::TempDir dir_;
  std::shared_ptr<db::Database> db = testing_support::open_database(dir_.path());
};

}  // namespace profiles::test_support

// Password records: PBKDF2-HMAC-SHA-256 (OpenSSL) over the password's bytes
// with the salt text's own bytes as the salt, a fresh random salt for every
// record, and a constant-time check that tells right, wrong and damaged apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "text/hex.h"

#include "profiles/profile_records.h"

namespace profiles {

inline constexpr std::size_t PASSWORD_KEY_LENGTH = 32;
inline constexpr std::size_t PASSWORD_SALT_BYTES = 16;

// Exactly `length` bytes. A round count of 0 counts as 1. Fails only when the
// crypto library does.
ov::Outcome<std::vector<unsigned char>> pbkdf2_hmac_sha256(std::string_view password, std::string_view salt,
                                                           std::uint32_t rounds, std::size_t length);

// The stored hash and salt are hexadecimal text.
using text::hex_decode;
using text::hex_encode;

// 16 bytes from the operating system's random source, as 32 lower-case
// hexadecimal digits.
ov::Outcome<std::string> make_password_salt();

struct PasswordRecord {
  std::string password_hash;  // 64 lower-case hexadecimal digits
  std::string password_salt;  // 32 lower-case hexadecimal digits
};

// A new salt and the 32-byte key of PASSWORD_ROUNDS rounds. The error is the
// cause only; callers put their own message in front.
ov::Outcome<PasswordRecord> make_password_record(std::string_view password);

enum class PasswordCheck { right, wrong, damaged };

// What sign-in and the password change answer for a damaged record.
inline constexpr std::string_view DAMAGED_PASSWORD_RECORD =
    "This profile's password record is damaged; reset it from Profiles.";

// Derives with the record's own salt text, round count and hash length and
// compares every byte. A hash that is empty or not hexadecimal is damaged.
ov::Outcome<PasswordCheck> verify_password(const LoginRecord& record, std::string_view password);

}  // namespace profiles

/*
 * Checks key derivation first and then what is built on it: salts, new records and the
 * verification of stored ones. Derivation is held against published vectors and, for one round,
 * against a plain HMAC, so the later tests can use it to build the records they verify. Most of
 * those records use a handful of rounds to stay fast; one test pays for the full count. The last
 * tests fix what a stored record may look like: its own round count, hash length and salt text.
 */
#include "profiles/password_hash.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <set>

namespace profiles {
namespace {

// A failed derivation is recorded as a test failure and gives an empty string, so the missing key
// is never read. EXPECT is used because ASSERT returns without a value and cannot stand in a
// function returning a string.
std::string derive_hex(std::string_view password, std::string_view salt, std::uint32_t rounds, std::size_t length) {
  auto key = pbkdf2_hmac_sha256(password, salt, rounds, length);
  EXPECT_TRUE(key.has_value());
  return key ? hex_encode(*key) : "";
}

// Published PBKDF2-HMAC-SHA-256 vectors (RFC 7914 section 11 and the widely
// used RFC 6070-style set for SHA-256).
TEST(Pbkdf2HmacSha256, MatchesPublishedVectors) {
  // The password and salt are std::string, not const char*, because one case has a zero byte
  // inside each and needs the explicit lengths 9 and 5.
  struct Case {
    std::string password;
    std::string salt;
    std::uint32_t rounds;
    std::size_t length;
    const char* hex;
  };
  // SHA-256 yields 32 bytes per block, so the 40- and 64-byte cases also cover a second block, and
  // the 16-byte case a truncated one.
  const Case cases[] = {
      {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
      {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
      {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "89b69d0516f829893c696226650a8687"},
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000, 64,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
  };
  for (const Case& c : cases) EXPECT_EQ(derive_hex(c.password, c.salt, c.rounds, c.length), c.hex) << c.password;
}

TEST(Pbkdf2HmacSha256, ZeroRoundsCountAsOne) {
  // A count of 0 is raised to 1 before it reaches the library, so both calls derive the same key.
  EXPECT_EQ(derive_hex("password", "salt", 0, 32), derive_hex("password", "salt", 1, 32));
}

TEST(Pbkdf2HmacSha256, AcceptsEmptyPasswordAndSalt) {
  // Empty views may carry a null pointer, which the derivation replaces with a pointer to a static
  // byte. 32 bytes make 64 digits.
  EXPECT_EQ(derive_hex("", "", 1, 32).size(), 64u);
  EXPECT_NE(derive_hex("", "", 1, 32), derive_hex("", "x", 1, 32));
}

TEST(PasswordSalt, Is32LowerCaseHexDigitsAndFreshEachTime) {
  // Equal salts would collapse in the set, so a final size of 50 means no repeats.
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string salt = make_password_salt().value();
    ASSERT_EQ(salt.size(), 32u);
    EXPECT_EQ(salt.find_first_not_of("0123456789abcdef"), std::string::npos) << salt;
    seen.insert(salt);
  }
  EXPECT_EQ(seen.size(), 50u);
}

// The one test of the real round count: a new record verifies its password.
TEST(PasswordRecord, NewRecordsUseTheFullCountAndAFreshSalt) {
  const PasswordRecord first = make_password_record("correct horse").value();
  const PasswordRecord second = make_password_record("correct horse").value();
  EXPECT_EQ(first.password_hash.size(), 64u);
  EXPECT_EQ(first.password_hash.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first.password_salt, second.password_salt);
  EXPECT_NE(first.password_hash, second.password_hash);
  // The salt's 32 ASCII characters are the PBKDF2 salt, not the 16 bytes they spell.
  EXPECT_EQ(first.password_hash, derive_hex("correct horse", first.password_salt, 120000, 32));

  const LoginRecord stored{1, first.password_hash, first.password_salt, PASSWORD_ROUNDS};
  EXPECT_EQ(verify_password(stored, "correct horse"), PasswordCheck::right);
  EXPECT_EQ(verify_password(stored, "correct horse "), PasswordCheck::wrong);
}

// The salt is read by derive_hex and moved from in the same initialiser. That works because a
// braced list is evaluated left to right; with parentheses the order would not be fixed and the
// salt could already be empty.
LoginRecord record_of(std::string_view password, std::string salt, std::uint32_t rounds) {
  return LoginRecord{1, derive_hex(password, salt, rounds, 32), std::move(salt), rounds};
}

TEST(VerifyPassword, TellsRightFromWrongExactlyAsTyped) {
  const LoginRecord record = record_of("s3cret pass", "0123456789abcdef0123456789abcdef", 3);
  struct Case {
    const char* password;
    PasswordCheck expected;
  };
  const Case cases[] = {
      {"s3cret pass", PasswordCheck::right},
      {"s3cret pass ", PasswordCheck::wrong},
      {" s3cret pass", PasswordCheck::wrong},
      {"S3cret pass", PasswordCheck::wrong},
      {"", PasswordCheck::wrong},
  };
  for (const Case& c : cases) EXPECT_EQ(verify_password(record, c.password), c.expected) << c.password;
}

TEST(VerifyPassword, DamagedHashesAreDamagedForEveryPassword) {
  // Four ways to be damaged: empty, an odd number of digits, letters outside hexadecimal, and a
  // blank among the digits. The empty text is caught by its zero length: a comparison over no
  // bytes would otherwise accept any password.
  for (const char* hash : {"", "abc", "zz00", "12 4"}) {
    const LoginRecord record{1, hash, "0123456789abcdef0123456789abcdef", 1};
    for (const char* password : {"", "anything", "zz00"}) {
      EXPECT_EQ(verify_password(record, password), PasswordCheck::damaged) << hash << " / " << password;
    }
  }
}

TEST(VerifyPassword, TheSaltIsNeverDecoded) {
  // None of these is the usual 32 lower-case digits. The salt's characters go into the derivation
  // as they stand, so each still verifies.
  for (const char* salt : {"not hex at all", "", "ABCDEF", "0123456789abcdef0123456789abcdef0123"}) {
    EXPECT_EQ(verify_password(record_of("password1", salt, 2), "password1"), PasswordCheck::right) << salt;
  }
}

TEST(VerifyPassword, UsesTheRecordsOwnCountAndHashLength) {
  // One round: the hash is HMAC-SHA-256(password, salt text followed by 00 00 00 01).
  const std::string salt = "fedcba9876543210fedcba9876543210";
  // The length 4 is needed because the literal begins with a zero byte and would otherwise be
  // taken as an empty string. The four bytes are the block number 1, high byte first.
  std::string message = salt + std::string("\0\0\0\1", 4);
  unsigned char mac[32];
  unsigned int mac_length = 0;
  const std::string password = "hunter22";
  // The password is the HMAC key and the salt with the block number is the message. With one round
  // and 32 bytes this single result is the whole key, so it checks the derivation independently.
  HMAC(EVP_sha256(), password.data(), static_cast<int>(password.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &mac_length);
  ASSERT_EQ(mac_length, 32u);
  const LoginRecord one_round{1, hex_encode(std::vector<unsigned char>(mac, mac + 32)), salt, 1};
  EXPECT_EQ(verify_password(one_round, password), PasswordCheck::right);

  // A 16-byte hash verifies the password whose key begins with those bytes.
  const std::string full = derive_hex(password, salt, 5, 32);
  // 32 digits are 16 bytes, and verification derives as many bytes as the stored hash has. PBKDF2
  // output of 16 bytes is the start of the 32-byte output, hence the match.
  const LoginRecord short_hash{1, full.substr(0, 32), salt, 5};
  EXPECT_EQ(verify_password(short_hash, password), PasswordCheck::right);
  EXPECT_EQ(verify_password(short_hash, "hunter23"), PasswordCheck::wrong);

  // Upper-case digits in a stored hash read the same.
  LoginRecord upper = record_of(password, salt, 4);
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : upper.password_hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(verify_password(upper, password), PasswordCheck::right);

  // Another count than the record's does not verify.
  LoginRecord other_count = record_of(password, salt, 4);
  // The hash was derived with 4 rounds and is now checked with 5, which yields another key: wrong,
  // not damaged, since the hash still decodes.
  other_count.password_rounds = 5;
  EXPECT_EQ(verify_password(other_count, password), PasswordCheck::wrong);
}

}  // namespace
}  // namespace profiles

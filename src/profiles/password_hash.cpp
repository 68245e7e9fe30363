#include "profiles/password_hash.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "base/outcome.h"
#include "text/random_bytes.h"

namespace profiles {
namespace {

std::string openssl_failure(std::string_view what) {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return std::string(what);
  char reason[256];
  ERR_error_string_n(code, reason, sizeof reason);
  return std::string(what) + " (" + reason + ")";
}

struct KdfCtxFree {
  void operator()(EVP_KDF_CTX* ctx) const { EVP_KDF_CTX_free(ctx); }
};

// Fetched once; an EVP_KDF may be shared by threads, each with its own context.
EVP_KDF* pbkdf2_kdf() {
  static EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "PBKDF2", nullptr);
  return kdf;
}

// An octet-string parameter over the view's bytes; never a null pointer, even
// for an empty text.
OSSL_PARAM octet_param(const char* key, std::string_view bytes) {
  static char empty[1] = {0};
  char* data = bytes.empty() ? empty : const_cast<char*>(bytes.data());
  return OSSL_PARAM_construct_octet_string(key, data, bytes.size());
}

}  // namespace

ov::Outcome<std::vector<unsigned char>> pbkdf2_hmac_sha256(std::string_view password, std::string_view salt,
                                                           std::uint32_t rounds, std::size_t length) {
  EVP_KDF* kdf = pbkdf2_kdf();
  if (!kdf) return std::unexpected(openssl_failure("PBKDF2 is not available"));
  std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(EVP_KDF_CTX_new(kdf));
  if (!ctx) return std::unexpected(openssl_failure("PBKDF2 could not start"));

  // The 64-bit iteration parameter carries every 32-bit count; "pkcs5" = 1
  // turns off the minimums meant for new keys (1000 rounds, 16-byte salt), so
  // any stored record can be checked with its own count.
  std::uint64_t iterations = std::max<std::uint32_t>(rounds, 1);
  int pkcs5_mode = 1;
  char digest[] = "SHA256";
  OSSL_PARAM params[] = {
      octet_param(OSSL_KDF_PARAM_PASSWORD, password),
      octet_param(OSSL_KDF_PARAM_SALT, salt),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iterations),
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5_mode),
      OSSL_PARAM_construct_end(),
  };
  std::vector<unsigned char> key(length);
  if (EVP_KDF_derive(ctx.get(), key.data(), key.size(), params) != 1) {
    return std::unexpected(openssl_failure("PBKDF2 failed"));
  }
  return key;
}

ov::Outcome<std::string> make_password_salt() {
  auto bytes = text::random_bytes(PASSWORD_SALT_BYTES);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return hex_encode(*bytes);
}

ov::Outcome<PasswordRecord> make_password_record(std::string_view password) {
  auto salt = make_password_salt();
  if (!salt) return std::unexpected(std::move(salt.error()));
  auto key = pbkdf2_hmac_sha256(password, *salt, PASSWORD_ROUNDS, PASSWORD_KEY_LENGTH);
  if (!key) return std::unexpected(std::move(key.error()));
  return PasswordRecord{hex_encode(*key), std::move(*salt)};
}

ov::Outcome<PasswordCheck> verify_password(const LoginRecord& record, std::string_view password) {
  const auto stored = hex_decode(record.password_hash);
  if (!stored || stored->empty()) return PasswordCheck::damaged;
  auto key = pbkdf2_hmac_sha256(password, record.password_salt, record.password_rounds, stored->size());
  if (!key) return std::unexpected(std::move(key.error()));
  // Same lengths by construction; CRYPTO_memcmp visits every byte.
  return CRYPTO_memcmp(key->data(), stored->data(), stored->size()) == 0 ? PasswordCheck::right : PasswordCheck::wrong;
}

}  // namespace profiles

#include "base/siphash.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

namespace ov {
namespace {

// Fetched once: a fetch searches the providers under a lock.
EVP_MAC* siphash_mac() {
  static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "SIPHASH", nullptr);
  return mac;
}

}  // namespace

void SipHasher::Free::operator()(evp_mac_ctx_st* ctx) const { EVP_MAC_CTX_free(ctx); }

SipHasher::SipHasher(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1)
    : ctx_(EVP_MAC_CTX_new(siphash_mac())) {
  // The key is k0 then k1, each little-endian, as the algorithm reads it.
  unsigned char key[16];
  for (int i = 0; i < 8; ++i) {
    key[i] = static_cast<unsigned char>(k0 >> (8 * i));
    key[8 + i] = static_cast<unsigned char>(k1 >> (8 * i));
  }
  std::size_t size = 8;
  auto compression = static_cast<unsigned int>(c_rounds);
  auto finalisation = static_cast<unsigned int>(d_rounds);
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &compression),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &finalisation),
      OSSL_PARAM_construct_end(),
  };
  EVP_MAC_init(ctx_.get(), key, sizeof key, params);
}

SipHasher::~SipHasher() = default;

void SipHasher::write(std::string_view bytes) {
  EVP_MAC_update(ctx_.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void SipHasher::write_byte(unsigned char byte) { EVP_MAC_update(ctx_.get(), &byte, 1); }

std::uint64_t SipHasher::finish() const {
  // Finishing ends a MAC context, so a copy is finished and this one goes on.
  const std::unique_ptr<evp_mac_ctx_st, Free> last(EVP_MAC_CTX_dup(ctx_.get()));
  unsigned char out[8] = {};
  std::size_t written = 0;
  EVP_MAC_final(last.get(), out, &written, sizeof out);
  // The digest is the 64-bit value's bytes, lowest first.
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | out[i];
  return value;
}

std::string hex64(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xf];
  return out;
}

}  // namespace ov

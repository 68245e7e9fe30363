/*
 * Feeds bytes through an OpenSSL context set to SHA-256: any number of `update` calls, then one
 * `hex_digest`, which finishes the context.
 */
#include "net/sha256.h"

#include <openssl/evp.h>

#include <vector>

#include "text/hex.h"

namespace net {

void Sha256::Free::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr); }

Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) { EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size()); }

std::string Sha256::hex_digest() {
  // Room for OpenSSL's largest digest; SHA-256 sets `size` to 32, which makes 64 hex digits.
  std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  EVP_DigestFinal_ex(ctx_.get(), digest.data(), &size);
  digest.resize(size);
  return text::hex_encode(digest);
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 digest;
  digest.update(bytes);
  return digest.hex_digest();
}

}  // namespace net

// SipHash (Aumasson and Bernstein) with a chosen number of compression and
// finalisation rounds, fed incrementally: OpenSSL's "SIPHASH" MAC, whose
// "c-rounds" and "d-rounds" settings give the variants. The note fingerprint
// uses SipHash-1-3 with two zero keys; the reference vectors are published for
// SipHash-2-4.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct evp_mac_ctx_st;

namespace ov {

class SipHasher {
 public:
  SipHasher(int c_rounds, int d_rounds, std::uint64_t k0 = 0, std::uint64_t k1 = 0);
  ~SipHasher();
  SipHasher(const SipHasher&) = delete;
  SipHasher& operator=(const SipHasher&) = delete;

  void write(std::string_view bytes);
  void write_byte(unsigned char byte);
  // The 64-bit result over everything written so far; the hasher is unchanged.
  std::uint64_t finish() const;

 private:
  struct Free {
    void operator()(evp_mac_ctx_st* ctx) const;
  };
  std::unique_ptr<evp_mac_ctx_st, Free> ctx_;
};

// Exactly 16 lower-case hexadecimal digits, zero-padded on the left.
std::string hex64(std::uint64_t value);

}  // namespace ov

#include "base/siphash.h"

#include <bit>

namespace ov {
namespace {

void sip_round(std::uint64_t (&v)[4]) {
  v[0] += v[1]; v[1] = std::rotl(v[1], 13); v[1] ^= v[0]; v[0] = std::rotl(v[0], 32);
  v[2] += v[3]; v[3] = std::rotl(v[3], 16); v[3] ^= v[2];
  v[0] += v[3]; v[3] = std::rotl(v[3], 21); v[3] ^= v[0];
  v[2] += v[1]; v[1] = std::rotl(v[1], 17); v[1] ^= v[2]; v[2] = std::rotl(v[2], 32);
}

}  // namespace

SipHasher::SipHasher(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1)
    : c_rounds_(c_rounds),
      d_rounds_(d_rounds),
      v_{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
         k1 ^ 0x7465646279746573ULL} {}

void SipHasher::compress(std::uint64_t word) {
  v_[3] ^= word;
  for (int i = 0; i < c_rounds_; ++i) sip_round(v_);
  v_[0] ^= word;
}

void SipHasher::write_byte(unsigned char byte) {
  tail_ |= std::uint64_t{byte} << (8 * (length_ % 8));
  ++length_;
  if (length_ % 8 == 0) {
    compress(tail_);
    tail_ = 0;
  }
}

void SipHasher::write(std::string_view bytes) {
  for (char c : bytes) write_byte(static_cast<unsigned char>(c));
}

std::uint64_t SipHasher::finish() const {
  SipHasher last = *this;
  // The final word: the remaining bytes, with the length's low byte on top.
  last.compress(last.tail_ | (last.length_ << 56));
  last.v_[2] ^= 0xff;
  for (int i = 0; i < d_rounds_; ++i) sip_round(last.v_);
  return last.v_[0] ^ last.v_[1] ^ last.v_[2] ^ last.v_[3];
}

std::string hex64(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xf];
  return out;
}

}  // namespace ov

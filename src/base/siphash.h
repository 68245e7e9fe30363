// SipHash (Aumasson and Bernstein) with a chosen number of compression and
// finalisation rounds, fed incrementally. The note fingerprint uses SipHash-1-3
// with two zero keys; the reference vectors are published for SipHash-2-4.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ov {

class SipHasher {
 public:
  SipHasher(int c_rounds, int d_rounds, std::uint64_t k0 = 0, std::uint64_t k1 = 0);

  void write(std::string_view bytes);
  void write_byte(unsigned char byte);
  // The 64-bit result over everything written so far; the hasher is unchanged.
  std::uint64_t finish() const;

 private:
  void compress(std::uint64_t word);

  int c_rounds_;
  int d_rounds_;
  std::uint64_t v_[4];
  std::uint64_t tail_ = 0;     // bytes of the unfinished word, little-endian
  std::uint64_t length_ = 0;   // bytes written in total
};

// Exactly 16 lower-case hexadecimal digits, zero-padded on the left.
std::string hex64(std::uint64_t value);

}  // namespace ov

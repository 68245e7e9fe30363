/*
 * Converts vectors to bytes and back, giving the same bytes on any machine whatever its own byte
 * order.
 */
#include "semantic/vector_blob.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace semantic {

std::string encode_vector_blob(std::span<const float> vector) {
  std::string out(vector.size() * 4, '\0');
  for (std::size_t i = 0; i < vector.size(); ++i) {
    const auto bits = std::bit_cast<std::uint32_t>(vector[i]);
    // Lowest byte first: 1.0f has the bits 0x3f800000 and becomes 00 00 80 3f.
    for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<char>((bits >> (8 * b)) & 0xff);
  }
  return out;
}

void append_decoded_vector(std::span<const unsigned char> bytes, std::vector<float>& out) {
  // The division drops an incomplete value at the end: 10 bytes give 2 floats.
  const std::size_t count = bytes.size() / 4;
  const std::size_t start = out.size();
  out.resize(start + count);
  if constexpr (std::endian::native == std::endian::little) {
    // An empty span or vector may have a null pointer, which memcpy must not be given even for
    // zero bytes.
    if (count > 0) std::memcpy(out.data() + start, bytes.data(), count * 4);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t bits = std::uint32_t{bytes[i * 4]} | std::uint32_t{bytes[i * 4 + 1]} << 8 |
                                 std::uint32_t{bytes[i * 4 + 2]} << 16 | std::uint32_t{bytes[i * 4 + 3]} << 24;
      out[start + i] = std::bit_cast<float>(bits);
    }
  }
}

std::vector<float> decode_vector_blob(std::span<const unsigned char> bytes) {
  std::vector<float> out;
  out.reserve(bytes.size() / 4);
  append_decoded_vector(bytes, out);
  return out;
}

}  // namespace semantic

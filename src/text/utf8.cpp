// UTF-8 decoding: one step function decides both validation faults and the
// scalar values that counting and cutting walk over.
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

enum class StepKind { scalar, invalid, incomplete };

struct Step {
  StepKind kind;
  char32_t value;   // the scalar value, U+FFFD unless kind is scalar
  std::size_t len;  // bytes consumed: the sequence, or the maximal invalid subpart
};

// Reads one sequence at byte `i` (< s.size()). The allowed range of the second
// byte depends on the lead byte (this is what refuses overlongs, surrogates
// and values above U+10FFFF); every later byte must be 80..BF.
Step step_at(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return {StepKind::scalar, lead, 1};

  std::size_t need = 0;
  unsigned low = 0x80, high = 0xBF;  // range of the second byte
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // below: overlong
    if (lead == 0xED) high = 0x9F;  // above: surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // below: overlong
    if (lead == 0xF4) high = 0x8F;  // above: beyond U+10FFFF
  } else {
    return {StepKind::invalid, kReplacement, 1};  // 80..C1, F5..FF never lead
  }

  for (std::size_t k = 1; k < need; ++k) {
    if (i + k >= s.size()) return {StepKind::incomplete, kReplacement, k};
    const unsigned b = byte(k);
    const unsigned lo = k == 1 ? low : 0x80;
    const unsigned hi = k == 1 ? high : 0xBF;
    if (b < lo || b > hi) return {StepKind::invalid, kReplacement, k};
    value = (value << 6) | (b & 0x3F);
  }
  return {StepKind::scalar, value, need};
}

}  // namespace

// The length of the run of ASCII bytes starting at `from`: most stored text
// is ASCII, and this is read on every text column, so it goes 64 bytes a
// step where it can (SSE2, which every x86-64 processor has), then eight.
namespace {

std::size_t ascii_run(std::string_view bytes, std::size_t from) {
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const auto load = [&](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)); };
  for (; size - i >= 64; i += 64) {
    const __m128i any = _mm_or_si128(_mm_or_si128(load(i), load(i + 16)), _mm_or_si128(load(i + 32), load(i + 48)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
  for (; size - i >= 16; i += 16) {
    const int high = _mm_movemask_epi8(load(i));
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high))) - from;
  }
#endif
  for (; size - i >= 8; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < size && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i - from;
}

}  // namespace

std::optional<Utf8Fault> find_utf8_fault(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    i += ascii_run(bytes, i);
    if (i == bytes.size()) break;
    const Step step = step_at(bytes, i);
    switch (step.kind) {
      case StepKind::scalar:
        i += step.len;
        break;
      case StepKind::invalid:
        return Utf8Fault{i, step.len};
      case StepKind::incomplete:
        return Utf8Fault{i, std::nullopt};
    }
  }
  return std::nullopt;
}

bool is_valid_utf8(std::string_view bytes) { return !find_utf8_fault(bytes).has_value(); }

std::string utf8_fault_text(const Utf8Fault& fault) {
  if (fault.error_len) {
    return "invalid utf-8 sequence of " + std::to_string(*fault.error_len) + " bytes from index " +
           std::to_string(fault.valid_up_to);
  }
  return "incomplete utf-8 byte sequence from index " + std::to_string(fault.valid_up_to);
}

char32_t next_scalar(std::string_view s, std::size_t& i) {
  if (i >= s.size()) {
    i = s.size();
    return kReplacement;
  }
  const Step step = step_at(s, i);
  i += step.len;
  return step.value;
}

void append_utf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::size_t scalar_offset(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t seen = 0; seen < n && i < s.size(); ++seen) next_scalar(s, i);
  return i;
}

std::string to_valid_utf8(std::string_view bytes) {
  const auto fault = find_utf8_fault(bytes);
  if (!fault) return std::string(bytes);
  std::string out(bytes.substr(0, fault->valid_up_to));
  for (std::size_t i = fault->valid_up_to; i < bytes.size();) append_utf8(out, next_scalar(bytes, i));
  return out;
}

std::size_t count_scalars(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) next_scalar(s, i);
  return count;
}

std::string_view take_scalars(std::string_view s, std::size_t n) { return s.substr(0, scalar_offset(s, n)); }

std::string_view drop_scalars(std::string_view s, std::size_t n) { return s.substr(scalar_offset(s, n)); }

}  // namespace text

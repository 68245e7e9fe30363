#include "insights/word_count.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/utf8.h"
#include "text/whitespace.h"

namespace insights {
namespace {

constexpr std::array<bool, 128> kAsciiWhite = [] {
  std::array<bool, 128> white{};
  for (const char c : std::string_view("\t\n\v\f\r ")) white[static_cast<unsigned char>(c)] = true;
  return white;
}();

// The words that begin at or after byte `i`, a character at a time.
// `after_white` tells whether the character before `i` is white space (or
// there is none); bytes that continue that character are passed over.
std::uint64_t count_from(std::string_view s, std::size_t i, bool after_white) {
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  std::uint64_t words = 0;
  while (i < s.size()) {
    const auto byte = static_cast<unsigned char>(s[i]);
    bool white;
    if (byte < 0x80) {
      white = kAsciiWhite[byte];
      ++i;
    } else {
      white = text::is_white_space(text::next_scalar(s, i));
    }
    words += !white && after_white;
    after_white = white;
  }
  return words;
}

}  // namespace

#if defined(__SSE2__)

// Sixteen bytes a step (SSE2, which every x86-64 processor has). Each byte is
// marked white when it belongs to a white-space character, all bytes of a
// character alike; a word begins at each byte that is not white after one
// that is. Beyond ASCII, white space is U+0085 and U+00A0 (C2 85, C2 A0),
// U+1680 (E1 9A 80), U+2000 to U+200A, U+2028, U+2029 and U+202F (E2 80 80
// to 8A, A8, A9, AF), U+205F (E2 81 9F) and U+3000 (E3 80 80): a step whose
// bytes hold none of the lead bytes C2 and E1 to E3 needs only the ASCII test.
// The later bytes of a character that begins near the end of a step are
// marked in the next one. Word starts are summed in byte lanes, emptied into
// the total before any lane can pass 255.
std::uint64_t count_words(std::string_view s) {
  const char* bytes = s.data();
  const std::size_t size = s.size();
  const __m128i zero = _mm_setzero_si128();
  const auto byte_of = [](int b) { return _mm_set1_epi8(static_cast<char>(b)); };
  std::uint64_t words = 0;
  __m128i lanes = zero;
  int steps_in_lanes = 0;
  const auto empty_lanes = [&] {
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    words += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    lanes = zero;
    steps_in_lanes = 0;
  };
  __m128i white_before = byte_of(0xFF);  // its last byte: whether the byte before the step is white
  __m128i leads_before = zero;           // the step before: leads of white characters of two or three bytes
  __m128i leads3_before = zero;          // the step before: leads of white characters of three bytes
  std::size_t i = 0;
  // Two bytes past the step are read to see a character that begins in it.
  for (; size - i >= 18; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    // Tab to carriage return: x - 9 below 5 unsigned, as a signed test.
    __m128i white = _mm_or_si128(_mm_cmpeq_epi8(x, byte_of(' ')),
                                 _mm_cmplt_epi8(_mm_sub_epi8(x, byte_of(9 + 128)), byte_of(5 - 128)));
    white = _mm_or_si128(white, _mm_or_si128(_mm_srli_si128(leads_before, 15), _mm_srli_si128(leads3_before, 14)));
    const __m128i c2 = _mm_cmpeq_epi8(x, byte_of(0xC2));
    if (_mm_movemask_epi8(_mm_or_si128(c2, _mm_cmpeq_epi8(_mm_and_si128(x, byte_of(0xFC)), byte_of(0xE0)))) != 0) {
      const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 1));
      const __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 2));
      const auto eq = [](__m128i v, int b) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b))); };
      const __m128i leads2 = _mm_and_si128(c2, _mm_or_si128(eq(x1, 0x85), eq(x1, 0xA0)));
      // 80 to 8A: below 8B as signed bytes, where 80 is the least.
      const __m128i e2_80_third = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(x2, byte_of(0x8B)), eq(x2, 0xA8)),
                                               _mm_or_si128(eq(x2, 0xA9), eq(x2, 0xAF)));
      const __m128i e2 = eq(x, 0xE2);
      const __m128i leads3 =
          _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_and_si128(e2, eq(x1, 0x80)), e2_80_third),
                                    _mm_and_si128(_mm_and_si128(e2, eq(x1, 0x81)), eq(x2, 0x9F))),
                       _mm_or_si128(_mm_and_si128(_mm_and_si128(eq(x, 0xE1), eq(x1, 0x9A)), eq(x2, 0x80)),
                                    _mm_and_si128(_mm_and_si128(eq(x, 0xE3), eq(x1, 0x80)), eq(x2, 0x80))));
      const __m128i leads = _mm_or_si128(leads2, leads3);
      white =
          _mm_or_si128(white, _mm_or_si128(_mm_or_si128(leads, _mm_slli_si128(leads, 1)), _mm_slli_si128(leads3, 2)));
      leads_before = leads;
      leads3_before = leads3;
    } else {
      leads_before = zero;
      leads3_before = zero;
    }
    const __m128i starts =
        _mm_andnot_si128(white, _mm_or_si128(_mm_slli_si128(white, 1), _mm_srli_si128(white_before, 15)));
    lanes = _mm_sub_epi8(lanes, starts);  // a start is -1 in its byte
    white_before = white;
    if (++steps_in_lanes == 255) empty_lanes();
  }
  empty_lanes();
  return words + count_from(s, i, (_mm_movemask_epi8(white_before) & 0x8000) != 0);
}

#else

std::uint64_t count_words(std::string_view s) { return count_from(s, 0, true); }

#endif

}  // namespace insights

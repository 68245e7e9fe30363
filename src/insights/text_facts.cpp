#include "insights/text_facts.h"

#include <array>
#include <cstring>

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

// The facts of the bytes from `i` on, a character at a time; `after_white`
// as for `count_from`. The check of the encoding begins at `check_from`, the
// first byte of the character that holds byte `i`.
TextFacts facts_from(std::string_view s, std::size_t check_from, std::size_t i, bool after_white) {
  TextFacts facts;
  facts.utf8 = text::is_valid_utf8(s.substr(check_from));
  if (!facts.utf8) return facts;
  facts.words = count_from(s, i, after_white);
  facts.has_bracket = s.find('[', i) != std::string_view::npos;
  return facts;
}

}  // namespace

#if defined(__SSE2__)

namespace {

// The bits set in `x`, by halves, nibbles and bytes (the baseline processor
// has no instruction for it).
std::uint64_t bits_set(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return (x * 0x0101010101010101u) >> 56;
}

}  // namespace

// Sixteen bytes a step, sixty-four while they are ASCII (SSE2, which every
// x86-64 processor has).
//
// The encoding: a step with no byte of 80 or more, where no character of the
// step before runs on, is ASCII. Otherwise each byte is classed (continuation
// 80 to BF, a lead of two bytes C2 to DF, of three E0 to EF, of four F0 to F4;
// C0, C1 and F5 to FF are never valid), the continuations that the leads call
// for must be exactly the continuation bytes, and the second byte after E0,
// ED, F0 and F4 must lie in its narrower range (this refuses overlong forms,
// surrogates and values beyond U+10FFFF), as the plain check does.
//
// The words: each byte is marked white when it belongs to a white-space
// character, all bytes of a character alike; a word begins at each byte that
// is not white after one that is. Beyond ASCII, white space is U+0085 and
// U+00A0 (C2 85, C2 A0), U+1680 (E1 9A 80), U+2000 to U+200A, U+2028, U+2029
// and U+202F (E2 80 80 to 8A, A8, A9, AF), U+205F (E2 81 9F) and U+3000
// (E3 80 80): a step whose bytes hold none of the lead bytes C2 and E1 to E3
// needs only the ASCII test. The later bytes of a character that begins near
// the end of a step are marked in the next one. Word starts are summed in byte
// lanes, emptied into the total before any lane can pass 255.
TextFacts read_text_facts(std::string_view s) {
  const char* bytes = s.data();
  const std::size_t size = s.size();
  const __m128i zero = _mm_setzero_si128();
  const auto byte_of = [](int b) { return _mm_set1_epi8(static_cast<char>(b)); };
  const auto eq = [](__m128i v, int b) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(b))); };
  // Signed byte tests: 80 is the least byte, 7F the greatest.
  const auto below = [](__m128i v, int b) { return _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(b))); };
  const auto above = [](__m128i v, int b) { return _mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(b))); };
  const auto mask_of = [](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); };
  // The bytes that are ASCII white space: a space, or tab to carriage return
  // (x - 9 below 5 unsigned, as a signed test).
  const auto ascii_white = [&](__m128i x) {
    return _mm_or_si128(eq(x, ' '), below(_mm_sub_epi8(x, byte_of(9 + 128)), 5 - 128));
  };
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
  __m128i brackets = zero;
  unsigned continuations_due = 0;        // bit k: the step's byte k must continue a character of the step before
  __m128i white_before = byte_of(0xFF);  // its last byte: whether the byte before the step is white
  __m128i leads_before = zero;           // the step before: leads of white characters of two or three bytes
  __m128i leads3_before = zero;          // the step before: leads of white characters of three bytes
  // The sixteen bytes from `i`: false when they are not UTF-8. Two bytes past
  // them are read to see a character that begins in them.
  const auto step = [&](std::size_t at) -> bool {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const unsigned high = mask_of(x);
    if ((high | continuations_due) != 0) {
      const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1));
      const unsigned continuation = mask_of(below(x, 0xC0));
      const unsigned lead2 = mask_of(_mm_and_si128(above(x, 0xC1), below(x, 0xE0)));
      const unsigned lead3 = mask_of(_mm_and_si128(above(x, 0xDF), below(x, 0xF0)));
      const unsigned lead4 = mask_of(_mm_and_si128(above(x, 0xEF), below(x, 0xF5)));
      const unsigned narrow = mask_of(_mm_or_si128(
          _mm_or_si128(_mm_and_si128(eq(x, 0xE0), below(x1, 0xA0)), _mm_and_si128(eq(x, 0xED), above(x1, 0x9F))),
          _mm_or_si128(_mm_and_si128(eq(x, 0xF0), below(x1, 0x90)), _mm_and_si128(eq(x, 0xF4), above(x1, 0x8F)))));
      const unsigned due = ((lead2 | lead3 | lead4) << 1) | ((lead3 | lead4) << 2) | (lead4 << 3) | continuations_due;
      if ((high & ~(continuation | lead2 | lead3 | lead4)) != 0 || narrow != 0 ||
          ((due ^ continuation) & 0xFFFFu) != 0) {
        return false;
      }
      continuations_due = due >> 16;
    }
    brackets = _mm_or_si128(brackets, eq(x, '['));
    __m128i white = ascii_white(x);
    white = _mm_or_si128(white, _mm_or_si128(_mm_srli_si128(leads_before, 15), _mm_srli_si128(leads3_before, 14)));
    const __m128i c2 = eq(x, 0xC2);
    if (high != 0 && mask_of(_mm_or_si128(c2, eq(_mm_and_si128(x, byte_of(0xFC)), 0xE0))) != 0) {
      const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1));
      const __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 2));
      const __m128i leads2 = _mm_and_si128(c2, _mm_or_si128(eq(x1, 0x85), eq(x1, 0xA0)));
      const __m128i e2_80_third =
          _mm_or_si128(_mm_or_si128(below(x2, 0x8B), eq(x2, 0xA8)), _mm_or_si128(eq(x2, 0xA9), eq(x2, 0xAF)));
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
    return true;
  };
  std::size_t i = 0;
  // Sixty-four bytes at once while they are ASCII and no character runs on
  // into them: their white bytes are bits of one mask, and the words begin at
  // each bit clear after one set. Sixty-four bytes that are not go a step of
  // sixteen at a time.
  std::size_t steps_until = 0;
  while (size - i >= 18) {
    if (i >= steps_until && continuations_due == 0 && size - i >= 64) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 32));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 48));
      if (mask_of(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) {
        const std::uint64_t white =
            std::uint64_t{mask_of(ascii_white(a))} | std::uint64_t{mask_of(ascii_white(b))} << 16 |
            std::uint64_t{mask_of(ascii_white(c))} << 32 | std::uint64_t{mask_of(ascii_white(d))} << 48;
        words += bits_set(~white & (white << 1 | mask_of(white_before) >> 15));
        brackets = _mm_or_si128(
            brackets, _mm_or_si128(_mm_or_si128(eq(a, '['), eq(b, '[')), _mm_or_si128(eq(c, '['), eq(d, '['))));
        white_before = _mm_set1_epi8(static_cast<char>(-static_cast<int>(white >> 63)));
        leads_before = zero;
        leads3_before = zero;
        i += 64;
        continue;
      }
      steps_until = i + 64;
    }
    if (!step(i)) return {.utf8 = false};
    i += 16;
  }
  empty_lanes();
  // The rest a character at a time; a character that runs on into it is
  // checked again from its first byte.
  std::size_t check_from = i;
  if (continuations_due != 0) {
    while ((static_cast<unsigned char>(bytes[check_from - 1]) & 0xC0) == 0x80) --check_from;
    --check_from;
  }
  TextFacts facts = facts_from(s, check_from, i, (mask_of(white_before) & 0x8000u) != 0);
  if (!facts.utf8) return facts;
  facts.words += words;
  facts.has_bracket = facts.has_bracket || mask_of(brackets) != 0;
  return facts;
}

#else

TextFacts read_text_facts(std::string_view s) { return facts_from(s, 0, 0, true); }

#endif

}  // namespace insights

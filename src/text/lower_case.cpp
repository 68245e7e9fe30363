#include "text/lower_case.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/case.h"

namespace text {
namespace {

// The full lower-case mapping of every character of two bytes in UTF-8
// (U+0080 to U+07FF: the Latin letters beyond ASCII, Greek, Cyrillic and
// more), each as ICU maps it alone. In the root locale a character's mapping
// depends on its neighbours only for the capital sigma (a final sigma at the
// end of a word), which is left out here.
class TwoByteLowering {
 public:
  TwoByteLowering() {
    for (char32_t c = kFirst; c < kEnd; ++c) {
      if (c == kCapitalSigma) continue;
      const char utf8[2] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      const std::string lowered = to_lower(std::string_view(utf8, 2));
      if (lowered.size() > kMostBytes) continue;
      Mapping& m = mappings_[c - kFirst];
      std::ranges::copy(lowered, m.bytes.begin());
      m.size = static_cast<std::uint8_t>(lowered.size());
    }
  }
  // The mapping of `c` (from kFirst up to kEnd); empty when it is not kept.
  std::string_view of(char32_t c) const {
    const Mapping& m = mappings_[c - kFirst];
    return std::string_view(m.bytes.data(), m.size);
  }

  static constexpr char32_t kFirst = 0x80;
  static constexpr char32_t kEnd = 0x800;

 private:
  static constexpr char32_t kCapitalSigma = 0x3A3;
  static constexpr std::size_t kMostBytes = 4;
  struct Mapping {
    std::array<char, kMostBytes> bytes{};
    std::uint8_t size = 0;
  };
  std::array<Mapping, kEnd - kFirst> mappings_{};
};

const TwoByteLowering& two_byte_lowering() {
  static const TwoByteLowering table;
  return table;
}

// A blank or a line feed is neither cased nor case-ignorable, so no
// character's mapping looks past one: the text between two of them maps the
// same alone as within the whole.
bool ends_context(char c) { return c == ' ' || c == '\n'; }

}  // namespace

std::string lower_case(std::string_view s) {
  if (std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return ascii_lower(s);
  // Character by character where the mapping needs no neighbours; any other
  // character (a capital sigma, one of three or four bytes, a byte that is
  // not UTF-8) has the run of text around it, between blanks or line feeds,
  // mapped whole by ICU instead.
  const TwoByteLowering& table = two_byte_lowering();
  std::string out;
  out.reserve(s.size());
  std::size_t run_begin = 0;  // in `s`, after the last blank or line feed
  std::size_t run_out = 0;    // in `out`, where the run's mapping begins
  for (std::size_t i = 0; i < s.size();) {
    // A run of ASCII: copied, then folded in place.
    std::size_t ascii_end = i;
    while (ascii_end < s.size() && static_cast<unsigned char>(s[ascii_end]) < 0x80) ++ascii_end;
    if (ascii_end > i) {
      const std::size_t at = out.size();
      out.append(s, i, ascii_end - i);
      for (std::size_t k = at; k < out.size(); ++k) {
        if (out[k] >= 'A' && out[k] <= 'Z') out[k] = static_cast<char>(out[k] - 'A' + 'a');
      }
      for (std::size_t k = ascii_end; k > i; --k) {
        if (ends_context(s[k - 1])) {
          run_begin = k;
          run_out = at + (k - i);
          break;
        }
      }
      i = ascii_end;
      continue;
    }
    const auto byte = static_cast<unsigned char>(s[i]);
    if (byte >= 0xC2 && byte <= 0xDF && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      const char32_t c = (static_cast<char32_t>(byte & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
      if (const std::string_view mapped = table.of(c); !mapped.empty()) {
        out += mapped;
        i += 2;
        continue;
      }
    }
    std::size_t run_end = i;
    while (run_end < s.size() && !ends_context(s[run_end])) ++run_end;
    out.resize(run_out);
    out += to_lower(s.substr(run_begin, run_end - run_begin));
    i = run_end;
  }
  return out;
}

}  // namespace text

#include "text/utf8.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <string>

namespace text {
namespace {

struct FaultCase {
  std::string bytes;
  std::size_t valid_up_to;
  std::optional<std::size_t> error_len;
};

TEST(Utf8Fault, ReportsThePositionAndTheMaximalInvalidSubpart) {
  const FaultCase cases[] = {
      {"\xC0\x80", 0, 1},          // overlong NUL
      {"\xC1\xBF", 0, 1},          // overlong of U+007F
      {"\xE0\x80\x80", 0, 1},      // overlong three-byte form
      {"\xE0\x9F\xBF", 0, 1},      // overlong just below U+0800
      {"\xE0\x80", 0, 1},          // already wrong before the text ends
      {"\xED\xA0\x80", 0, 1},      // high surrogate U+D800
      {"\xED\xBF\xBF", 0, 1},      // low surrogate U+DFFF
      {"\xF0\x80\x80\x80", 0, 1},  // overlong four-byte form
      {"\xF4\x90\x80\x80", 0, 1},  // U+110000
      {"\xF5\x80\x80\x80", 0, 1},  // lead byte that never starts a sequence
      {"\xFF", 0, 1},
      {"\x80", 0, 1},  // lone continuation byte
      {"\xC2\x41", 0, 1},
      {"\xE2\x82\x41", 0, 2},  // two-byte subpart of a three-byte sequence
      {"\xF0\x9F\x41", 0, 2},
      {"\xF0\x9F\x98\x41", 0, 3},            // three-byte subpart of a four-byte sequence
      {"h\xC3\xA9\xE2\x82\xACx\x80", 7, 1},  // after h, é, €, x
      {"abc\xED\xA0\x80xyz", 3, 1},
      {"\xE2\x82", 0, std::nullopt},  // text ends inside €
      {"ab\xE2\x82", 2, std::nullopt},
      {"\xC3", 0, std::nullopt},
      {"\xE0\xA0", 0, std::nullopt},
      {"\xF0", 0, std::nullopt},
      {"\xF0\x9F\x98", 0, std::nullopt},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98", 4, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const auto fault = find_utf8_fault(c.bytes);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->valid_up_to, c.valid_up_to);
    EXPECT_EQ(fault->error_len, c.error_len);
    EXPECT_FALSE(is_valid_utf8(c.bytes));
  }
}

// Long ASCII runs are read many bytes a step: a fault or a multi-byte scalar
// at every place around the step edges is still found where it stands.
TEST(Utf8Fault, PlacesAcrossTheAsciiWords) {
  for (std::size_t prefix = 0; prefix <= 140; ++prefix) {
    const std::string ascii(prefix, 'a');
    SCOPED_TRACE(prefix);
    const auto fault = find_utf8_fault(ascii + "\x80" + std::string(9, 'b'));
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->valid_up_to, prefix);
    EXPECT_EQ(fault->error_len, 1u);
    const auto cut = find_utf8_fault(ascii + "\xE2\x82");
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->valid_up_to, prefix);
    EXPECT_EQ(cut->error_len, std::nullopt);
    EXPECT_FALSE(find_utf8_fault(ascii + "\xC3\xA9" + ascii + "\xF0\x9F\x98\x80" + ascii).has_value());
  }
}

TEST(Utf8Fault, AcceptsTheEdgesOfEachRange) {
  const std::string valid[] = {
      "",
      "plain ascii",
      std::string("nul\0inside", 10),
      "\xC2\x80",          // U+0080
      "\xDF\xBF",          // U+07FF
      "\xE0\xA0\x80",      // U+0800
      "\xED\x9F\xBF",      // U+D7FF, just below the surrogates
      "\xEE\x80\x80",      // U+E000, just above them
      "\xEF\xBF\xBF",      // U+FFFF
      "\xF0\x90\x80\x80",  // U+10000
      "\xF4\x8F\xBF\xBF",  // U+10FFFF
      "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z",
  };
  for (const auto& s : valid) {
    EXPECT_TRUE(is_valid_utf8(s)) << testing::PrintToString(s);
  }
}

TEST(Utf8Fault, Texts) {
  EXPECT_EQ(utf8_fault_text({3, 2}), "invalid utf-8 sequence of 2 bytes from index 3");
  EXPECT_EQ(utf8_fault_text({0, 1}), "invalid utf-8 sequence of 1 bytes from index 0");
  EXPECT_EQ(utf8_fault_text({5, std::nullopt}), "incomplete utf-8 byte sequence from index 5");
}

// ICU's U8_NEXT steps over ill-formed input by maximal subparts too: our step
// must agree with it on every lead byte and every following byte.
void expect_same_step_as_icu(const std::string& buf, bool terminated) {
  int32_t icu_i = 0;
  UChar32 icu_c = 0;
  U8_NEXT(reinterpret_cast<const uint8_t*>(buf.data()), icu_i, static_cast<int32_t>(buf.size()), icu_c);
  std::size_t i = 0;
  const char32_t c = next_scalar(buf, i);
  ASSERT_EQ(i, static_cast<std::size_t>(icu_i)) << testing::PrintToString(buf);
  ASSERT_EQ(c, icu_c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(icu_c)) << testing::PrintToString(buf);
  if (terminated) {
    if (icu_c < 0) {
      // Followed by more text, a bad sequence is never "incomplete".
      const auto whole = find_utf8_fault(buf);
      ASSERT_TRUE(whole.has_value());
      ASSERT_EQ(whole->valid_up_to, 0u);
      ASSERT_EQ(whole->error_len, std::optional<std::size_t>(i)) << testing::PrintToString(buf);
    } else {
      ASSERT_FALSE(find_utf8_fault(buf.substr(0, i)).has_value()) << testing::PrintToString(buf);
    }
  }
}

TEST(Utf8Step, AgreesWithIcuOnEveryShortSequence) {
  std::string buf(4, '\0');
  for (int b0 = 0x80; b0 <= 0xFF; ++b0) {
    for (int b1 = 0; b1 <= 0xFF; ++b1) {
      for (int b2 = 0; b2 <= 0xFF; ++b2) {
        buf = {static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2), 'A'};
        expect_same_step_as_icu(buf, true);
        if (b0 >= 0xF0 && b0 <= 0xF4) {
          for (int b3 : {0x00, 0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0, 0xFF}) {
            buf[3] = static_cast<char>(b3);
            expect_same_step_as_icu(buf + "A", true);
          }
        }
      }
      // Ends after two bytes: next_scalar must stop at the end of the text.
      expect_same_step_as_icu(std::string{static_cast<char>(b0), static_cast<char>(b1)}, false);
    }
    expect_same_step_as_icu(std::string(1, static_cast<char>(b0)), false);
  }
}

TEST(Utf8Step, RoundTripsEveryScalarValue) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string s;
    append_utf8(s, c);
    ASSERT_TRUE(is_valid_utf8(s)) << static_cast<uint32_t>(c);
    std::size_t i = 0;
    ASSERT_EQ(next_scalar(s, i), c);
    ASSERT_EQ(i, s.size());
    ASSERT_EQ(s.size(), c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u);
  }
}

TEST(Utf8Step, WritesReplacementForWhatIsNoScalarValue) {
  for (char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    std::string s;
    append_utf8(s, c);
    EXPECT_EQ(s, "\xEF\xBF\xBD");
  }
}

TEST(Utf8Scalars, CountTakeDropAndOffset) {
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
  EXPECT_EQ(count_scalars(s), 5u);
  EXPECT_EQ(count_scalars(""), 0u);
  struct Cut {
    std::size_t n;
    std::size_t offset;
  };
  for (const Cut cut :
       {Cut{0, 0}, Cut{1, 1}, Cut{2, 3}, Cut{3, 6}, Cut{4, 10}, Cut{5, 11}, Cut{6, 11}, Cut{1000, 11}}) {
    SCOPED_TRACE(cut.n);
    EXPECT_EQ(scalar_offset(s, cut.n), cut.offset);
    EXPECT_EQ(take_scalars(s, cut.n), s.substr(0, cut.offset));
    EXPECT_EQ(drop_scalars(s, cut.n), s.substr(cut.offset));
  }
}

TEST(Utf8Scalars, InvalidBytesAreStillWalkedToTheEnd) {
  // Each maximal invalid subpart counts as one; cutting never runs past the end.
  const std::string s = "a\xE2\x82\x41\xF0\x9F";  // a, (E2 82), A, (F0 9F)
  EXPECT_EQ(count_scalars(s), 4u);
  EXPECT_EQ(take_scalars(s, 2), "a\xE2\x82");
  EXPECT_EQ(drop_scalars(s, 3), "\xF0\x9F");
  std::size_t i = s.size();
  EXPECT_EQ(next_scalar(s, i), char32_t{0xFFFD});
  EXPECT_EQ(i, s.size());
}

TEST(Utf8Repair, EachMaximalInvalidSubpartBecomesOneReplacement) {
  const std::string r = "\xEF\xBF\xBD";
  const struct {
    std::string bytes;
    std::string valid;
  } cases[] = {
      {"", ""},
      {"plain \xC3\xA9", "plain \xC3\xA9"},
      {"\xFF\xFE", r + r},
      {"a\xE2\x82\x41\xF0\x9F", "a" + r + "A" + r},
      {"\xED\xA0\x80", r + r + r},  // a surrogate: no subpart is a prefix of a scalar value
      {"\xC0\xAF", r + r},          // an overlong form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_valid_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    EXPECT_TRUE(is_valid_utf8(to_valid_utf8(c.bytes)));
  }
}

}  // namespace
}  // namespace text

/*
 * Pins down the exact text the JSON writer appends for floats, strings, whole values and records
 * built field by field. Small helpers start from an empty string and return what one write call
 * added, so tables can pair a value with its text. Floats are also parsed back and compared, and
 * the string scan is tried with every byte value at many offsets.
 */
#include "json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "json/reader.h"
#include "json/value.h"

namespace json {
namespace {

std::string f64_text(double v) {
  std::string out;
  write_f64(out, v);
  return out;
}

std::string f32_text(float v) {
  std::string out;
  write_f32(out, v);
  return out;
}

std::string string_text(std::string_view s) {
  std::string out;
  write_string(out, s);
  return out;
}

TEST(WriteFloat, ShortestDigitsLaidOutWithFractionOrExponent) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // The layout depends on kk, the power of ten with the point placed before the first digit.
  // 123.456 has digits 123456 and kk 3, so three digits precede the point. Doubles stay positional
  // while -5 < kk <= 16: 1e15 has kk 16 and is spelled out, 1e16 has 17 and gets an exponent;
  // 0.00001 has -4, while 1e-6 has -5.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {2.0, "2.0"},
      {100.0, "100.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1e21, "1e21"},
      {1.23e20, "1.23e20"},
      {12345678901234567.0, "1.2345678901234568e16"},
      {1234567890123456.7, "1234567890123456.8"},
      {9007199254740993.0, "9007199254740992.0"},
      {123.456, "123.456"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.00001, "0.00001"},
      {0.000012, "0.000012"},
      {1e-6, "1e-6"},
      {1.2345e-7, "1.2345e-7"},
      {1.5e300, "1.5e300"},
      {-1.5e300, "-1.5e300"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {inf, "null"},
      {-inf, "null"},
      {std::nan(""), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(f64_text(c.value), c.text) << c.text;
}

TEST(WriteFloat, ThirtyTwoBitValuesUseTheirOwnShortestDigitsAndBounds) {
  // The bounds for floats are -6 < kk <= 13: 1e12f with kk 13 is positional and 1e13f is not,
  // while 1e-6f with kk -5 is spelled out, unlike the same double.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.7f, "0.7"},
      {0.1f, "0.1"},
      {1.0f, "1.0"},
      {16777216.0f, "16777216.0"},
      {1e12f, "1000000000000.0"},
      {1e13f, "1e13"},
      {1e-6f, "0.000001"},
      {1e-7f, "1e-7"},
      {3.4028235e38f, "3.4028235e38"},
      {-0.25f, "-0.25"},
      {std::numeric_limits<float>::infinity(), "null"},
      {std::nanf(""), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(f32_text(c.value), c.text) << c.text;
}

TEST(WriteFloat, EveryWrittenFloatReadsBackToTheSameValue) {
  // Among these are the smallest subnormal and smallest normal double, and a whole number whose .0
  // keeps it a float in the text.
  const double values[] = {
      0.1,           1.0 / 3, 2.0 / 3 * 1e-300,    6.02214076e23, 4.9406564584124654e-324, 2.2250738585072014e-308,
      123456.789e10, 1e-5,    9.999999999999999e15};
  for (double v : values) {
    auto back = parse(f64_text(v));
    ASSERT_TRUE(back) << f64_text(v);
    EXPECT_EQ(back->as_float(), v) << f64_text(v);
  }
}

TEST(WriteString, EscapesOnlyWhatJsonRequires) {
  const struct {
    std::string_view raw;
    const char* text;
  } cases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"a/b", R"("a/b")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string_view("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x0b\x1b", R"("\u000b\u001b")"},
      {"\x7f", "\"\x7f\""},
      {"caf\xc3\xa9 \xe2\x80\xa8 \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x80\xa8 \xf0\x9f\x98\x80\""},
      // Runs longer than a word, with the character to escape at every offset of one.
      {"0123456789abcdef\"", R"("0123456789abcdef\"")"},
      {"0123456\n89abcdef", R"("0123456\n89abcdef")"},
      {"\n1234567", R"("\n1234567")"},
      {"1234567\\", R"("1234567\\")"},
  };
  for (const auto& c : cases) EXPECT_EQ(string_text(c.raw), c.text) << c.text;
}

// Long texts are scanned many bytes a step: every byte value, placed at every
// offset of a text longer than a few steps, is written as a byte at a time
// would write it.
TEST(WriteString, EachByteAtEachOffsetIsWrittenAsAloneItWouldBe) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    // Alone, the byte is too short for the wide steps and goes through the single-byte loop, which
    // makes it the reference for them. The enclosing quotes are then cut off.
    const std::string alone = string_text(std::string_view(&c, 1));
    const std::string inner = alone.substr(1, alone.size() - 2);
    // Each raw text is 141 bytes: with SSE2 and nothing to escape, eight steps of sixteen, one of
    // eight and five single bytes. Bytes from 0x80 up go by 13, which still lands at a different
    // place within the sixteen each time.
    for (std::size_t offset = 0; offset < 140; offset += byte < 0x80 ? 1 : 13) {
      const std::string raw = std::string(offset, 'a') + c + std::string(140 - offset, 'b');
      ASSERT_EQ(string_text(raw), '"' + std::string(offset, 'a') + inner + std::string(140 - offset, 'b') + '"')
          << "byte " << byte << " at " << offset;
    }
  }
}

TEST(WriteString, LongTextsAreWrittenWhole) {
  std::string raw;
  std::string expected = "\"";
  // write_string reserves one and a half times the 1,100,002 bytes it starts from, which also
  // holds the 100,000 added backslashes.
  for (int i = 0; i < 100000; ++i) {
    raw += "abcdefghij\"";
    expected += "abcdefghij\\\"";
  }
  expected += '"';
  EXPECT_EQ(string_text(raw), expected);
}

TEST(WriteValue, IntegersAtTheirEdges) {
  EXPECT_EQ(to_text(Value(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
  EXPECT_EQ(to_text(Value(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(to_text(Value(std::numeric_limits<std::int64_t>::max())), "9223372036854775807");
  EXPECT_EQ(to_text(Value(0)), "0");
  EXPECT_EQ(to_text(Value(-1)), "-1");
  EXPECT_EQ(Value(5).kind(), Kind::UInt);  // non-negative whole numbers are one kind
  EXPECT_EQ(Value(5), Value(std::uint64_t{5}));
}

TEST(WriteValue, CompactWithFreeObjectsInByteOrderAtEveryDepth) {
  // Keys compare as unsigned bytes, so the empty key comes first, then Z (5A), z (7A) and the key
  // starting with C3.
  Object inner{{"z", Value(1)}, {"\xc3\xa9", Value(2)}, {"Z", Value(3)}, {"", Value(4)}};
  Object outer{{"b", Value(Array{Value(inner), Value(nullptr), Value(true), Value(1.0)})},
               {"a", Value("x")},
               {"B", Value(Object{})}};
  EXPECT_EQ(to_text(Value(outer)),
            "{\"B\":{},\"a\":\"x\",\"b\":[{\"\":4,\"Z\":3,\"z\":1,\"\xc3\xa9\":2},null,true,1.0]}");
  EXPECT_EQ(to_text(Value(Array{})), "[]");
  EXPECT_EQ(to_text(Value(Object{})), "{}");
}

TEST(WriteValue, StringLists) {
  EXPECT_EQ(string_list_text({}), "[]");
  EXPECT_EQ(string_list_text({"a", "b\"c"}), R"(["a","b\"c"])");
}

TEST(ObjectWriter, WritesEveryFieldInTheGivenOrderWithNullForNone) {
  std::string out;
  // The temporary writer lives to the end of the statement, which lets the chain run through to
  // end.
  ObjectWriter(out)
      .field("text", "t")
      .field("string", std::string("s"))
      .field("none", std::optional<std::string>())
      .field("some", std::optional<std::string>("o"))
      .field("flag", false)
      .field("count", std::uint64_t{7})
      .field("int", -3)
      .field("no_int", std::optional<std::int64_t>())
      .field("an_int", std::optional<std::int64_t>(9))
      .field("value", Value(Object{{"b", Value(1)}, {"a", Value(2)}}))
      .field("list", std::vector<std::string>{"x"})
      .field_f64("f64", 2.0)
      .field_f32("f32", 0.7f)
      .end();
  EXPECT_EQ(out, R"({"text":"t","string":"s","none":null,"some":"o","flag":false,"count":7,"int":-3,)"
                 R"("no_int":null,"an_int":9,"value":{"a":2,"b":1},"list":["x"],"f64":2.0,"f32":0.7})");
}

TEST(ObjectWriter, RawValueAfterKeyAndEmptyRecord) {
  std::string out;
  ObjectWriter writer(out);
  // key has already cleared the first-field flag, so the next field gets its comma although this
  // value bypassed the field methods.
  writer.key("nested").append("[1]");
  writer.field("after", true);
  writer.end();
  EXPECT_EQ(out, R"({"nested":[1],"after":true})");

  std::string empty;
  ObjectWriter(empty).end();
  EXPECT_EQ(empty, "{}");
}

}  // namespace
}  // namespace json

/*
 * Pins down what `parse` accepts and refuses by feeding it JSON text and comparing exact results.
 * The table and nesting tests go through `outcome`, which folds success and failure into one
 * string, so a row needs just a text and its expected answer. On success that string comes from
 * the writer, so such a row covers reader and writer together and a change in either can break it.
 * What the text doesn't show, such as number kinds and kept digits, is asked of the `Value`
 * itself. Later tests press on nesting depth, damaged input and large texts.
 */
#include "json/reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "json/value.h"
#include "json/writer.h"

namespace json {
namespace {

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out.append(piece);
  return out;
}

// The compact text of what was read, or the fault with its position.
std::string outcome(std::string_view text) {
  auto value = parse(text);
  // When a row that should read fails instead, its fault and position appear in the mismatch
  // message, so no separate success check is needed.
  return value ? to_text(*value) : value.error().text();
}

// The last rows reach zero by different paths. For "1e-400" the conversion reports out of range,
// and 1 - 400 is not above 0, so the number vanishes. "1e-99999999999" never gets that far: its
// exponent passes 32 bits at the tenth digit and the scanner answers zero there. A zero mantissa,
// as in "0e99999999999", makes even a huge positive exponent harmless.
TEST(Parse, ValuesReadBackInCompactForm) {
  const struct {
    std::string_view text;
    const char* compact;
  } cases[] = {
      {"null", "null"},
      {" \t\r\n true \n", "true"},
      {"false", "false"},
      {R"("")", R"("")"},
      {"[]", "[]"},
      {"{}", "{}"},
      {"[ 1 , [ ] , { } , \"a\" ]", R"([1,[],{},"a"])"},
      // Free objects come out in byte order of their keys, at every depth.
      {R"({"b":1,"a":[{"y":true,"x":null}],"c":{"z":{"q":1,"p":2},"y":2}})",
       R"({"a":[{"x":null,"y":true}],"b":1,"c":{"y":2,"z":{"p":2,"q":1}}})"},
      {"{\"\xc3\xa9\":1,\"z\":2,\"Z\":3,\"\":4,\"a\\u0000\":5,\"a\":6}",
       "{\"\":4,\"Z\":3,\"a\":6,\"a\\u0000\":5,\"z\":2,\"\xc3\xa9\":1}"},
      // A repeated key keeps its last value, also when the first was a container.
      {R"({"a":1,"a":2})", R"({"a":2})"},
      {R"({"x":{"k":[1,2],"j":0,"k":{"q":1}}})", R"({"x":{"j":0,"k":{"q":1}}})"},
      // Escapes are decoded; writing escapes only what JSON requires.
      {R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")"},
      {R"("\u0041\u00e9\u20AC\ud83d\ude00")", "\"A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
      {R"("\u0000\u001F\u007f\u2028")", "\"\\u0000\\u001f\x7f\xe2\x80\xa8\""},
      {"\"caf\xc3\xa9 \xf4\x8f\xbf\xbf \xed\x9f\xbf\"", "\"caf\xc3\xa9 \xf4\x8f\xbf\xbf \xed\x9f\xbf\""},
      // Numbers: whole numbers keep their integer kind within 64 bits.
      {"0", "0"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "1.8446744073709552e19"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-9223372036854775809", "-9.223372036854776e18"},
      {"123456789012345678901234567890", "1.2345678901234568e29"},
      {"-0", "0"},
      {"-0.0", "-0.0"},
      {"1.0", "1.0"},
      {"1e2", "100.0"},
      {"1E+2", "100.0"},
      {"25e-1", "2.5"},
      {"0.1", "0.1"},
      {"1.7976931348623157e308", "1.7976931348623157e308"},
      {"4.9406564584124654e-324", "5e-324"},
      {"1e-400", "0.0"},
      {"-1e-400", "-0.0"},
      {"1e-99999999999", "0.0"},
      {"0e99999999999", "0.0"},
      {"0.000e400", "0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.text), c.compact) << c.text;
}

TEST(Parse, NumberKinds) {
  EXPECT_EQ(parse("5")->kind(), Kind::UInt);
  EXPECT_EQ(parse("-5")->kind(), Kind::Int);
  EXPECT_EQ(parse("-5")->as_int(), -5);
  // A fraction or an exponent makes a number a Float even when its value is whole.
  EXPECT_EQ(parse("5.0")->kind(), Kind::Float);
  EXPECT_EQ(parse("5e0")->kind(), Kind::Float);
  // The largest UInt. Before its last digit the scanner holds 1844674407370955161, and (max - 5) /
  // 10 is the same number, so the 5 still fits. A final 6 lowers that bound by one and turns the
  // number into a Float, as checked below.
  EXPECT_EQ(parse("18446744073709551615")->as_uint(), std::numeric_limits<std::uint64_t>::max());
  // The magnitude 2^63 doesn't fit a signed integer, so the scanner negates it as unsigned and
  // converts afterwards.
  EXPECT_EQ(parse("-9223372036854775808")->as_int(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(parse("18446744073709551616")->kind(), Kind::Float);
  // "-0" is written without fraction or exponent: the integer 0.
  EXPECT_EQ(parse("-0")->kind(), Kind::UInt);
  EXPECT_EQ(parse("-0")->as_uint(), 0u);
  auto negative_zero = parse("-0.0");
  ASSERT_EQ(negative_zero->kind(), Kind::Float);
  // -0.0 == 0.0 holds, so a plain comparison would miss a lost sign.
  EXPECT_TRUE(std::signbit(negative_zero->as_float()));
  // Whole numbers beyond 64 bits are floats that remember how they were written.
  for (const char* digits : {"18446744073709551616", "-9223372036854775809", "123456789012345678901234567890"}) {
    auto long_integer = parse(digits);
    ASSERT_EQ(long_integer->kind(), Kind::Float) << digits;
    // Stops the test here if no digits were kept, since the next check dereferences the pointer.
    ASSERT_NE(long_integer->long_integer_digits(), nullptr) << digits;
    EXPECT_EQ(*long_integer->long_integer_digits(), digits);
    // Equality must go by the number alone: the right side is made from a plain double and has no
    // digits to match.
    EXPECT_EQ(*long_integer, Value(std::stod(digits)));
  }
  // Also whole and beyond 64 bits, but written with an exponent, so no digits are kept.
  EXPECT_EQ(parse("1e20")->long_integer_digits(), nullptr);
  // Correctly rounded: the halfway case between two doubles goes to the even one.
  EXPECT_EQ(parse("9007199254740993")->as_uint(), 9007199254740993u);
  // 2^53 + 1 is exact as a UInt, but the ".0" sends it through a double, where it lies midway
  // between ...992 and ...994.
  EXPECT_EQ(parse("9007199254740993.0")->as_float(), 9007199254740992.0);
  // Just below the smallest normal double, 2.2250738585072014e-308; it must round down to the
  // largest subnormal.
  EXPECT_EQ(parse("2.2250738585072011e-308")->as_float(), 2.225073858507201e-308);
  EXPECT_EQ(parse("[1.5]")->as_array()[0].as_number(), 1.5);
  EXPECT_EQ(parse("[3]")->as_array()[0].as_number(), 3.0);
}

TEST(Parse, FaultsWithLineAndColumn) {
  const struct {
    // Owns its text because some rows are put together at run time. The row with 400 zeros before
    // "1e800" has its first significant digit at position -400; adding 800 gives 400, above 0, so
    // it is too large rather than vanishing.
    std::string text;
    const char* fault;
  } cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"\n\n", "EOF while parsing a value at line 3 column 0"},
      {"x", "expected value at line 1 column 1"},
      {"  x", "expected value at line 1 column 3"},
      {"\xff", "expected value at line 1 column 1"},
      {"NaN", "expected value at line 1 column 1"},
      {"+1", "expected value at line 1 column 1"},
      {".5", "expected value at line 1 column 1"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"nulx", "expected ident at line 1 column 4"},
      {"trUe", "expected ident at line 1 column 3"},
      {"{\n  \"a\": tru\n}", "expected ident at line 3 column 0"},
      {"[1] x", "trailing characters at line 1 column 5"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"{}}", "trailing characters at line 1 column 3"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[,1]", "expected value at line 1 column 2"},
      {"[1}", "expected `,` or `]` at line 1 column 3"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {R"({"a")", "EOF while parsing an object at line 1 column 4"},
      {R"({"a" 1})", "expected `:` at line 1 column 6"},
      {R"({"a":})", "expected value at line 1 column 6"},
      {R"({"a":1)", "EOF while parsing an object at line 1 column 6"},
      {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
      {R"({"a":1,})", "trailing comma at line 1 column 8"},
      {R"({"a":1,)", "EOF while parsing a value at line 1 column 7"},
      {R"({"a":1,2})", "key must be a string at line 1 column 8"},
      {R"({"a":1]})", "expected `,` or `}` at line 1 column 7"},
      // Strings.
      {R"("abc)", "EOF while parsing a string at line 1 column 4"},
      {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {R"("\q")", "invalid escape at line 1 column 3"},
      {R"("\)", "EOF while parsing a string at line 1 column 2"},
      {R"("\u12")", "EOF while parsing a string at line 1 column 6"},
      {R"("\u12G4")", "invalid escape at line 1 column 7"},
      {R"("\uDC00")", "lone leading surrogate in hex escape at line 1 column 7"},
      {R"("\uD800")", "unexpected end of hex escape at line 1 column 8"},
      {R"("\uD800\n")", "unexpected end of hex escape at line 1 column 9"},
      {R"("\uD800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
      {R"("\uD800\uD800")", "lone leading surrogate in hex escape at line 1 column 13"},
      {R"("\uD800)", "EOF while parsing a string at line 1 column 7"},
      {R"("\uD800\)", "EOF while parsing a string at line 1 column 8"},
      // Ill-formed UTF-8 is reported at the closing quote, after any other fault.
      {"\"\xc3\x28\"", "invalid unicode code point at line 1 column 4"},
      {"\"\xc0\xaf\"", "invalid unicode code point at line 1 column 4"},
      {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 5"},
      {"\"\xf4\x90\x80\x80\"", "invalid unicode code point at line 1 column 6"},
      {"\"\xe2\x82\"", "invalid unicode code point at line 1 column 4"},
      {"\"\x80 and a long plain tail\"", "invalid unicode code point at line 1 column 25"},
      {"[\"ok\",\n\"\xff\"]", "invalid unicode code point at line 2 column 3"},
      {"\"\xc3\\u00e9\"", "invalid unicode code point at line 1 column 9"},  // a lead byte, then an escape
      {"\"\\u00e9\xa9\"", "invalid unicode code point at line 1 column 9"},  // an escape, then a stray byte
      {"\"\xff\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"\xff", "EOF while parsing a string at line 1 column 2"},
      // Numbers.
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-x", "invalid number at line 1 column 2"},
      {"[-]", "invalid number at line 1 column 3"},
      {"01", "invalid number at line 1 column 2"},
      {"-01", "invalid number at line 1 column 3"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"[1.]", "invalid number at line 1 column 4"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
      {"1ex", "invalid number at line 1 column 3"},
      {"1e400", "number out of range at line 1 column 5"},
      {"-1e400", "number out of range at line 1 column 6"},
      {"[1.5e309]", "number out of range at line 1 column 8"},
      {"1.7976931348623159e308", "number out of range at line 1 column 22"},
      {"1" + std::string(400, '0'), "number out of range at line 1 column 401"},
      {"0." + std::string(400, '0') + "1e800", "number out of range at line 1 column 407"},
      // An exponent beyond 32 bits is refused at the digit that passes the bound.
      {"1e99999999999", "number out of range at line 1 column 12"},
      {"[1e2147483648]", "number out of range at line 1 column 13"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.text), c.fault) << c.text;
}

TEST(Parse, NestingLimit) {
  EXPECT_EQ(outcome(repeat("[", 128) + repeat("]", 128)), repeat("[", 128) + repeat("]", 128));
  // 127 objects around one array make exactly 128 containers. Each level writes 6 bytes and the
  // array 2, 764 in all; a fault text would be far shorter, so comparing sizes is enough.
  EXPECT_EQ(outcome(repeat("{\"a\":", 127) + "[]" + repeat("}", 127)).size(), 127 * 6 + 2u);
  EXPECT_EQ(outcome(repeat("[", 129) + repeat("]", 129)), "recursion limit exceeded at line 1 column 129");
  // 128 openings of 5 bytes fill 640 columns, and the refused brace is the next byte.
  EXPECT_EQ(outcome(repeat("{\"a\":", 200)), "recursion limit exceeded at line 1 column 641");
  EXPECT_EQ(outcome(repeat("[\n", 200)), "recursion limit exceeded at line 129 column 1");
}

TEST(Parse, HostileInputFailsCleanly) {
  // Deep nesting never reaches the stack: refused at the 129th opening.
  EXPECT_EQ(outcome(repeat("[", 100000)), "recursion limit exceeded at line 1 column 129");
  // Each 6-byte piece opens two containers: 64 pieces use up the limit in 384 bytes, and the next
  // bracket is refused.
  EXPECT_EQ(outcome(repeat("[{\"k\":", 100000)), "recursion limit exceeded at line 1 column 385");
  // Cut short or broken at every byte, a valid document fails or reads, never worse.
  const std::string valid = R"({"a":[1,-2.5e-3,"x\u00e9\ud83d\ude00",true,null,{"b":false}],"c":"\n"})";
  // Every shorter prefix must fail because the outer object closes only at the last byte. A bare
  // number would not do here: a prefix of "12" is valid too.
  for (std::size_t n = 0; n < valid.size(); ++n) {
    EXPECT_FALSE(parse(valid.substr(0, n))) << n;
    // Each byte upsets something different: a control character, a byte UTF-8 never uses, a string
    // boundary, a mismatched closer, and an escape that swallows what follows.
    for (char bad : {'\0', '\xff', '"', ']', '\\'}) {
      std::string broken = valid;
      // The result may still be valid, for instance when a quotation mark replaces itself or a
      // bracket lands inside a string. So the outcome is left open and only the return from
      // `parse` matters.
      broken[n] = bad;
      (void)parse(broken);
    }
  }
  // Shows that the failures above come from the cuts and not from the document itself.
  EXPECT_TRUE(parse(valid));
}

TEST(Parse, LargeStringsAndArraysReadWhole) {
  std::string big = "\"";
  for (int i = 0; i < 200000; ++i) big += "plain text \\n\\u00e9 ";
  big += '"';
  auto value = parse(big);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->as_string().size(), 200000u * 15);
  EXPECT_EQ(value->as_string().substr(0, 15), "plain text \n\xc3\xa9 ");

  std::string list = "[";
  for (int i = 0; i < 100000; ++i) list += std::to_string(i) + ",";
  // Overwrites the last comma, which would otherwise be a "trailing comma" fault.
  list.back() = ']';
  auto numbers = parse(list);
  ASSERT_TRUE(numbers);
  EXPECT_EQ(numbers->as_array().size(), 100000u);
  EXPECT_EQ(numbers->as_array()[99999].as_uint(), 99999u);
}

TEST(Parse, FindMembers) {
  auto value = parse(R"({"a":{"b":1}})");
  ASSERT_TRUE(value);
  ASSERT_NE(value->find("a"), nullptr);
  EXPECT_EQ(value->find("a")->find("b")->as_uint(), 1u);
  // "b" exists one level down; `find` must look at direct members only.
  EXPECT_EQ(value->find("b"), nullptr);
  // A value that is not an object answers null instead of failing.
  EXPECT_EQ(Value(1).find("a"), nullptr);
}

TEST(ErrorText, BareFaultWithoutPosition) {
  EXPECT_EQ((Error{"missing field `id`", 0, 0}).text(), "missing field `id`");
  EXPECT_EQ((Error{"expected value", 2, 7}).text(), "expected value at line 2 column 7");
}

}  // namespace
}  // namespace json

/*
 * Checks the typed readers by comparing one string per case, either the value written out or the
 * fault text with its line and column. The `show` overloads write the values, the outcome helpers
 * choose between value and fault, and `check` runs a table of cases through the text reader and,
 * where the text parses, through the reader of parsed values too. Tables holding only broken JSON
 * are compared through the text reader alone. Two fixture records supply the field tables, one
 * mixing required and optional fields and one made of defaults.
 */
#include "json/record_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"

// Records of the kinds the system reads, as test fixtures: a stored block
// (required texts, a 32-bit position, an optional parent, any JSON value) and
// a record of nothing but defaults.
namespace fixture {

// The members follow the order of the field table below, which is also the order of values in
// array form. `props` is a required field of any type, so a null there is a value, while leaving
// the key out is a fault.
struct Block {
  std::string id;
  std::string document_id;
  std::string block_type;
  std::string content;
  std::int32_t position = 0;
  std::optional<std::string> parent_id;
  json::Value props;
};

// Has to stand in the namespace of `Block`, because the reader finds it by argument-dependent
// lookup. The table is built on the first call and shared by later ones. Its seven entries give
// the "7 elements" in the expected faults, so adding a field changes those texts and the array
// cases.
const json::Record<Block>& json_record(std::type_identity<Block>) {
  static const json::Record<Block> record{"Block",
                                          {
                                              json::required("id", &Block::id),
                                              json::required("document_id", &Block::document_id),
                                              json::required("block_type", &Block::block_type),
                                              json::required("content", &Block::content),
                                              json::required("position", &Block::position),
                                              json::optional("parent_id", &Block::parent_id),
                                              json::required("props", &Block::props),
                                          }};
  return record;
}

struct Lists {
  std::vector<std::string> first;
  // Not empty on purpose of the cases below: a kept default shows as `["preset"]`, a list read as
  // empty shows as `[]`, and the two cannot be mixed up.
  std::vector<std::string> second{"preset"};
};

// With both fields defaulted, neither an absent key nor a short array is a fault, which makes `{}`
// and `[]` valid records.
const json::Record<Lists>& json_record(std::type_identity<Lists>) {
  static const json::Record<Lists> record{"Lists",
                                          {
                                              json::defaulted("first", &Lists::first),
                                              json::defaulted("second", &Lists::second),
                                          }};
  return record;
}

}  // namespace fixture

namespace json {
namespace {

using fixture::Block;
using fixture::Lists;

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out.append(piece);
  return out;
}

// Written as a JSON string with quotes and escapes, so the text "none" in an optional differs from
// an empty optional, which shows as a bare none.
std::string show(const std::string& v) {
  std::string out;
  write_string(out, v);
  return out;
}
std::string show(bool v) { return v ? "true" : "false"; }
std::string show(std::int32_t v) { return std::to_string(v); }
std::string show(std::uint32_t v) { return std::to_string(v); }
std::string show(std::int64_t v) { return std::to_string(v); }
std::string show(std::uint64_t v) { return std::to_string(v); }
std::string show(double v) {
  std::string out;
  write_f64(out, v);
  return out;
}
// Kept apart from the double overload so that a float is written at its own precision. Widened to
// a double, the float nearest 0.7 is about 0.69999998808 and would no longer show as 0.7.
std::string show(float v) {
  std::string out;
  write_f32(out, v);
  return out;
}
std::string show(const Value& v) { return to_text(v); }
// Declared ahead of the templates below. `Block` and `Lists` live in another namespace, so
// argument-dependent lookup would not find these overloads when `show` is called on an element of
// a vector; they must be visible where the template is defined.
std::string show(const Block& b);
std::string show(const Lists& l);
template <class T>
std::string show(const std::optional<T>& v) {
  return v ? show(*v) : "none";
}
template <class T>
std::string show(const std::vector<T>& v) {
  std::string out = "[";
  // The size is 1 while `out` holds just the opening bracket, so the first element gets no comma:
  // 2 and 3 give "[2", then "[2,3", and the bracket after the loop closes it.
  for (const auto& e : v) out += (out.size() > 1 ? "," : "") + show(e);
  return out + "]";
}
// The four texts are joined without quotes, but the parent goes through `show`, so "p" appears
// quoted and a missing parent as none.
std::string show(const Block& b) {
  return b.id + "|" + b.document_id + "|" + b.block_type + "|" + b.content + "|" + std::to_string(b.position) + "|" +
         show(b.parent_id) + "|" + to_text(b.props);
}
std::string show(const Lists& l) { return show(l.first) + show(l.second); }

// Folds success and failure into one string, so a case that should fail but reads a value reports
// that value in the mismatch, and the other way round.
template <class T>
std::string from_text_outcome(std::string_view text) {
  auto read = from_text<T>(text);
  return read ? show(*read) : read.error().text();
}

template <class T>
std::string from_value_outcome(const Value& value) {
  auto read = from_value<T>(value);
  return read ? show(*read) : read.error().text();
}

// Most cases give two strings and leave the third empty, which `check` takes as "derive it from
// `outcome`".
struct Case {
  std::string text;
  std::string outcome;
  // From the parsed value, when it differs from the outcome without position.
  std::string value_outcome = "";
};

// Reads every case from its text, and, when the text is JSON, from its parsed
// value too: the same outcome without the position.
template <class T>
void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(from_text_outcome<T>(c.text), c.outcome) << c.text;
    // Text that is not JSON, such as `x` or `5 6`, yields no value here and is checked through the
    // text reader only.
    if (auto value = parse(c.text)) {
      const std::size_t at = c.outcome.find(" at line ");
      const std::string expected = c.value_outcome.empty() ? c.outcome.substr(0, at) : c.value_outcome;
      EXPECT_EQ(from_value_outcome<T>(*value), expected) << c.text;
    }
  }
}

// A scalar fault stands after the last byte of the value, as with column 10 for the ten digits of
// 2147483648. A sequence or map is refused before its bracket is consumed, so `[1]` gives column 0
// and ` {}` column 1 for the leading space. `-0` counts as a whole number, while `-0.0` and `1e3`
// are floating point whatever their value.
TEST(ReadScalar, I32) {
  check<std::int32_t>({
      {"5", "5"},
      {" -2147483648 ", "-2147483648"},
      {"2147483647", "2147483647"},
      {"2147483648", "invalid value: integer `2147483648`, expected i32 at line 1 column 10"},
      {"-2147483649", "invalid value: integer `-2147483649`, expected i32 at line 1 column 11"},
      {"1.0", "invalid type: floating point `1.0`, expected i32 at line 1 column 3"},
      {"1e3", "invalid type: floating point `1000.0`, expected i32 at line 1 column 3"},
      {"-0", "0"},
      {"-0.0", "invalid type: floating point `-0.0`, expected i32 at line 1 column 4"},
      {"18446744073709551616", "invalid value: integer `18446744073709551616`, expected i32 at line 1 column 20"},
      {"\"1\"", "invalid type: string \"1\", expected i32 at line 1 column 3"},
      {"true", "invalid type: boolean `true`, expected i32 at line 1 column 4"},
      {"null", "invalid type: null, expected i32 at line 1 column 4"},
      {"[1]", "invalid type: sequence, expected i32 at line 1 column 0"},
      {" {}", "invalid type: map, expected i32 at line 1 column 1"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"x", "expected value at line 1 column 1"},
      {"5 6", "trailing characters at line 1 column 3"},
      {"1e400", "number out of range at line 1 column 5"},
      {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
  });
}

// Each type is tried at its limit and one step beyond. 18446744073709551616 is 2^64, more than any
// 64-bit type holds, and must still be reported as an integer out of range with its digits intact,
// not as a floating point number.
TEST(ReadScalar, OtherIntegers) {
  check<std::uint32_t>({
      {"4294967295", "4294967295"},
      {"4294967296", "invalid value: integer `4294967296`, expected u32 at line 1 column 10"},
      {"-1", "invalid value: integer `-1`, expected u32 at line 1 column 2"},
  });
  check<std::int64_t>({
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 19"},
      {"-9223372036854775809", "invalid value: integer `-9223372036854775809`, expected i64 at line 1 column 20"},
      {"2.5", "invalid type: floating point `2.5`, expected i64 at line 1 column 3"},
  });
  check<std::uint64_t>({
      {"0", "0"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "invalid value: integer `18446744073709551616`, expected u64 at line 1 column 20"},
      {"-1", "invalid value: integer `-1`, expected u64 at line 1 column 2"},
      {"10.0", "invalid type: floating point `10.0`, expected u64 at line 1 column 4"},
  });
}

TEST(ReadScalar, Floats) {
  check<double>({
      {"1", "1.0"},
      {"-3", "-3.0"},
      {"2.5e-3", "0.0025"},
      {"18446744073709551616", "1.8446744073709552e19"},
      {"\"1.0\"", "invalid type: string \"1.0\", expected f64 at line 1 column 5"},
      {"1e400", "number out of range at line 1 column 5"},
  });
  // 16777217 is 2^24 + 1 and needs 25 bits where a float has 24; it lies midway between 16777216
  // and 16777218, and the tie goes to the even neighbour. 3.402823567e38 is a little above the
  // largest float but less than half a step away, so it rounds back down.
  check<float>({
      {"0.7", "0.7"},
      {"1", "1.0"},
      {"-2", "-2.0"},
      {"16777217", "16777216.0"},
      {"3.402823567e38", "3.4028235e38"},
      {"\"1\"", "invalid type: string \"1\", expected f32 at line 1 column 3"},
  });
  // Beyond the float range: an infinity, as the nearest float.
  for (const char* text : {"3.40282357e38", "1e39", "-1e300"}) {
    auto read = from_text<float>(text);
    // Stops the test on a failed read, since the next line dereferences the result.
    ASSERT_TRUE(read) << text;
    EXPECT_TRUE(std::isinf(*read)) << text;
  }
}

// No reader converts between kinds: 5 is not taken as a text, nor 0 or "true" as a boolean. The
// fault names the kind found, with the value for scalars and without it for containers.
TEST(ReadScalar, TextsAndBooleans) {
  check<std::string>({
      {R"("a\nb")", R"("a\nb")"},
      {"5", "invalid type: integer `5`, expected a string at line 1 column 1"},
      {"null", "invalid type: null, expected a string at line 1 column 4"},
      {"1.5", "invalid type: floating point `1.5`, expected a string at line 1 column 3"},
      {"true", "invalid type: boolean `true`, expected a string at line 1 column 4"},
      {"[\"a\"]", "invalid type: sequence, expected a string at line 1 column 0"},
      {"{}", "invalid type: map, expected a string at line 1 column 0"},
  });
  check<bool>({
      {"true", "true"},
      {"false", "false"},
      {"0", "invalid type: integer `0`, expected a boolean at line 1 column 1"},
      {"\"true\"", "invalid type: string \"true\", expected a boolean at line 1 column 6"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
  });
}

TEST(ReadScalar, ListsOptionalsAndAnyValue) {
  check<std::vector<std::string>>({
      {"[]", "[]"},
      {R"([ "a" , "b" ])", R"(["a","b"])"},
      {R"(["a",1])", "invalid type: integer `1`, expected a string at line 1 column 6"},
      {R"("a")", "invalid type: string \"a\", expected a sequence at line 1 column 3"},
      {"null", "invalid type: null, expected a sequence at line 1 column 4"},
      {R"(["a",])", "trailing comma at line 1 column 6"},
      {R"(["a")", "EOF while parsing a list at line 1 column 4"},
      {R"(["a" "b"])", "expected `,` or `]` at line 1 column 6"},
  });
  // A fault deep inside passes outward unchanged, so the inner i32 is named and the position is
  // that of `2.0`, ending at column 9.
  check<std::vector<std::vector<std::int32_t>>>({
      {"[[1],[],[2,3]]", "[[1],[],[2,3]]"},
      {"[[1],[2.0]]", "invalid type: floating point `2.0`, expected i32 at line 1 column 9"},
  });
  // Anything but null is handed to the reader of the inner type, so 5 faults with "expected a
  // string" and no mention of null.
  check<std::optional<std::string>>({
      {"null", "none"},
      {R"("x")", R"("x")"},
      {"5", "invalid type: integer `5`, expected a string at line 1 column 1"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
  });
  // As a free value, an object may repeat a key: the last one wins, here 3 over 2. The keys come
  // out sorted, so the expected text is in a different order from the input.
  check<Value>({
      {"null", "null"},
      {R"({"b":[1,{"d":1,"c":2}],"a":2,"a":3})", R"({"a":3,"b":[1,{"c":2,"d":1}]})"},
  });
}

// The two typed lists add 2 to the depth of the free value: 2 + 126 = 128 containers are accepted
// and 2 + 127 = 129 are not. The fault stands at the 129th bracket. The run of 100000 open
// brackets stops at the same column, so the depth is refused before the missing ends matter.
TEST(ReadScalar, NestingLimitCountsEveryContainerRead) {
  // A list of lists of free values: the containers of the list count too.
  const std::string deep = "[[" + repeat("[", 126) + repeat("]", 126) + "]]";
  EXPECT_TRUE(from_text<std::vector<std::vector<Value>>>(deep));
  const std::string deeper = "[[" + repeat("[", 127) + repeat("]", 127) + "]]";
  EXPECT_EQ(from_text_outcome<std::vector<std::vector<Value>>>(deeper),
            "recursion limit exceeded at line 1 column 129");
  EXPECT_EQ(from_text_outcome<Value>(repeat("[", 100000)), "recursion limit exceeded at line 1 column 129");
}

// Exactly 86 bytes long, and the fault columns below count on it: in "[" + kBlock + "] x" the x is
// byte 1 + 86 + 3 = 90. Changing this text moves those columns.
const std::string kBlock = R"({"id":"b","document_id":"d","block_type":"text","content":"c","position":0,"props":{}})";

// The skipped keys hold nested containers and 1e999, a number beyond the range of a double, to
// show that a skipped number is not converted.
TEST(ReadRecord, BlocksInObjectForm) {
  check<std::vector<Block>>({
      {"[]", "[]"},
      {"[" + kBlock + "]", "[b|d|text|c|0|none|{}]"},
      // Any key order; keys the record does not have are skipped with any value.
      {R"([{"props":null,"position":-3,"content":"","block_type":"h1","document_id":"d","id":"b",)"
       R"("parent_id":"p","extra":{"deep":[1,{"x":null}],"s":"\n"},"more":[true,1e999]}])",
       "[b|d|h1||-3|\"p\"|null]"},
      {R"([{"parent_id":null,"id":"b","document_id":"d","block_type":"t","content":"c","position":1,)"
       R"("props":[1,{"b":1,"a":2}]}])",
       "[b|d|t|c|1|none|[1,{\"a\":2,\"b\":1}]]"},
      // Keys are matched exactly after unescaping.
      {R"([{"\u0069d":"b","document_id":"d","block_type":"t","content":"c","position":1,"props":1}])",
       "[b|d|t|c|1|none|1]"},
  });
}

// In array form the optional parent still needs its place, so its absence is written as null. A
// list may mix records of both forms.
TEST(ReadRecord, BlocksInArrayForm) {
  check<std::vector<Block>>({
      {R"([["b","d","text","c",0,null,{}]])", "[b|d|text|c|0|none|{}]"},
      {R"([["b","d","text","c",0,"p",[]], )" + kBlock + "]", "[b|d|text|c|0|\"p\"|[],b|d|text|c|0|none|{}]"},
  });
}

// Where the two readers disagree, the third string gives the outcome from the parsed value. It
// holds a repeated `id` only once, so that case goes on to the missing `document_id`. An eighth
// array value stops the text reader at the value's first byte, column 32, while the parsed array
// is judged by its length.
TEST(ReadRecord, BlockFaults) {
  check<std::vector<Block>>({
      {"{}", "invalid type: map, expected a sequence at line 1 column 0"},
      {"[5]", "invalid type: integer `5`, expected struct Block at line 1 column 2"},
      {"[\"b\"]", "invalid type: string \"b\", expected struct Block at line 1 column 4"},
      {R"([{"id":"b","document_id":"d","block_type":"text","content":"c","position":0}])",
       "missing field `props` at line 1 column 76"},
      {R"([{"props":0}])", "missing field `id` at line 1 column 12"},
      {R"([{"id":"b","id":"c"}])", "duplicate field `id` at line 1 column 15", "missing field `document_id`"},
      {R"([{"id":"b","document_id":"d","block_type":"text","content":"c","position":2147483648}])",
       "invalid value: integer `2147483648`, expected i32 at line 1 column 84"},
      {R"([{"id":"b","parent_id":5}])", "invalid type: integer `5`, expected a string at line 1 column 24"},
      {R"([{"id":null}])", "invalid type: null, expected a string at line 1 column 11"},
      {R"([["b","d","text","c",0,null]])",
       "invalid length 6, expected struct Block with 7 elements at line 1 column 28"},
      {R"([["b","d","text","c",0,null,{},"extra"]])", "trailing characters at line 1 column 32",
       "invalid length 8, expected fewer elements in array"},
      {"[" + kBlock + "," + R"({"id":1}])", "invalid type: integer `1`, expected a string at line 1 column 95"},
      {"[" + kBlock + "] x", "trailing characters at line 1 column 90"},
  });
}

TEST(ReadRecord, RecordFaultsStandWhereTheReaderStoodAfterClosing) {
  // Missing: at the closing brace, also across lines; duplicate: after the
  // key and the white space behind it; short array: at the closing bracket.
  EXPECT_EQ(from_text_outcome<Block>("{\n  \"props\": 0\n  }"), "missing field `id` at line 3 column 3");
  EXPECT_EQ(from_text_outcome<Block>(R"({"id":"a", "id" : "b"})"), "duplicate field `id` at line 1 column 16");
  // Unlike the case above, the closing brace comes right after the key and is counted: the second
  // key ends at column 14 and the brace is column 15. The duplicate is reported although no colon
  // follows.
  EXPECT_EQ(from_text_outcome<Block>(R"({"id":"a","id"})"), "duplicate field `id` at line 1 column 15");
  EXPECT_EQ(from_text_outcome<Block>(R"([ "a" ,"b" ] )"),
            "invalid length 2, expected struct Block with 7 elements at line 1 column 12");
  // From a parsed value: no position, and an object cannot repeat a key.
  EXPECT_EQ(from_value_outcome<Block>(*parse(R"({"id":"a","id":"b"})")), "missing field `document_id`");
  // Too many values: text stops at the value left over, a parsed value
  // names its length.
  EXPECT_EQ(from_value_outcome<Block>(*parse(R"(["b","d","text","c",0,null,{},"extra"])")),
            "invalid length 8, expected fewer elements in array");
}

// A default covers absence only. `{"first":null}` still faults, since null is handed to the list
// reader. A third list has no field to go to, so the text reader stops at its bracket, column 8.
TEST(ReadRecord, RecordsOfDefaultsAcceptShortAndEmptyArrays) {
  check<Lists>({
      {"{}", "[][\"preset\"]"},
      {"[]", "[][\"preset\"]"},
      {R"([["x"]])", "[\"x\"][\"preset\"]"},
      {R"({"second":[],"first":["y"]})", "[\"y\"][]"},
      {R"([[],[],[]])", "trailing characters at line 1 column 8", "invalid length 3, expected fewer elements in array"},
      {R"({"first":null})", "invalid type: null, expected a sequence at line 1 column 13"},
      {R"("x")", "invalid type: string \"x\", expected struct Lists at line 1 column 3"},
  });
}

TEST(ReadRecord, SkippedValuesMayNestToAnyDepthButMustBeJson) {
  // 50000 repeats of an array holding an object make 100000 nested containers, far beyond the 128
  // allowed for values that are read. The field after them must still be found, which shows that
  // the skip ends at the right byte.
  const std::string deep = repeat("[{\"k\":", 50000) + "1" + repeat("}]", 50000);
  auto read = from_text<Lists>(R"({"junk":)" + deep + R"(,"first":["a"]})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->first, std::vector<std::string>{"a"});
  // A skipped value is checked for its form only.
  EXPECT_TRUE(from_text<Lists>(R"({"junk":["\uD800","\ud83d",1e999]})"));
  EXPECT_TRUE(from_text<Lists>("{\"junk\":\"\xff\"}"));
  // The wording differs from that for values being read: a comma before a closing brace gives "key
  // must be a string" inside a skipped object, but "trailing comma" in the record itself. Changes
  // to one path should not be copied blindly to the other.
  const std::vector<Case> faults = {
      {R"({"junk":[1,}])", "expected value at line 1 column 12"},
      {R"({"junk":{"a":1,}})", "key must be a string at line 1 column 16"},
      {R"({"junk":{"a" 1}})", "expected `:` at line 1 column 14"},
      {R"({"junk":[1 2]})", "expected `,` or `]` at line 1 column 12"},
      {R"({"junk":{"a":1 "b"}})", "expected `,` or `}` at line 1 column 16"},
      {R"({"junk":-})", "invalid number at line 1 column 10"},
      {R"({"junk":-)", "invalid number at line 1 column 9"},
      {R"({"junk":1.})", "invalid number at line 1 column 11"},
      {R"({"junk":1.)", "invalid number at line 1 column 10"},
      {R"({"junk":1e)", "invalid number at line 1 column 10"},
      {R"({"junk":01})", "invalid number at line 1 column 10"},
      {R"({"junk":"\x"})", "invalid escape at line 1 column 11"},
      {"{\"junk\":\"a\x01\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 10"},
      {R"({"junk":"ab)", "EOF while parsing a string at line 1 column 11"},
      {R"({"junk":[)", "EOF while parsing a list at line 1 column 9"},
      {R"({"junk":{)", "EOF while parsing an object at line 1 column 9"},
      {R"({"junk":{"a":1,)", "EOF while parsing an object at line 1 column 15"},
      {R"({"junk":tru})", "expected ident at line 1 column 12"},
      {R"({"junk":})", "expected value at line 1 column 9"},
      {R"({"junk":)", "EOF while parsing a value at line 1 column 8"},
  };
  for (const auto& c : faults) EXPECT_EQ(from_text_outcome<Lists>(c.text), c.outcome) << c.text;
}

// For an array the fault depends on how many fields are left. After one list, `[[] []]` still
// expects a comma or bracket. After both, `[[],[] x]` and `[[],[],` have only the end to come and
// give "trailing characters", except that a comma right before the bracket is named a trailing
// comma.
TEST(ReadRecord, ObjectSyntaxFaultsOfTheRecordItself) {
  const std::vector<Case> faults = {
      {"{", "EOF while parsing an object at line 1 column 1"},
      {R"({"first")", "EOF while parsing an object at line 1 column 8"},
      {R"({"first" [])", "expected `:` at line 1 column 10"},
      {R"({"first":[] "second":[]})", "expected `,` or `}` at line 1 column 13"},
      {R"({"first":[],})", "trailing comma at line 1 column 13"},
      {R"({"first":[],)", "EOF while parsing a value at line 1 column 12"},
      {R"({5:[]})", "key must be a string at line 1 column 2"},
      {R"({"first":[])", "EOF while parsing an object at line 1 column 11"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[[]", "EOF while parsing a list at line 1 column 3"},
      {"[[] []]", "expected `,` or `]` at line 1 column 5"},
      {"[[],]", "trailing comma at line 1 column 5"},
      {"[[],[],]", "trailing comma at line 1 column 8"},
      {"[[],[] x]", "trailing characters at line 1 column 8"},
      {"[[],[],", "trailing characters at line 1 column 7"},
      {"[[],[]", "EOF while parsing a list at line 1 column 6"},
  };
  // The input is added to the message because all cases share this one line, and the failing one
  // could not be told apart otherwise.
  for (const auto& c : faults) EXPECT_EQ(from_text_outcome<Lists>(c.text), c.outcome) << c.text;
}

}  // namespace
}  // namespace json

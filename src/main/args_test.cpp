/*
 * Pins the exact answers of the argument readers, values and refusals alike. The main test is
 * driven by a table: each body is parsed, the key k is read by the reader its row names, and
 * read_as turns the outcome into text, so one comparison serves both kinds of answer. Every row
 * runs through a plain reader and a taking one, which must agree. Smaller tests cover bytes
 * payloads, surplus keys and custom record readers, and the last one sends record arguments in
 * array form through whole command calls.
 */
#include "main/args.h"

#include <gtest/gtest.h>

#include "json/reader.h"
#include "testing/command_test_fixture.h"
#include "main/reply.h"
#include "testing/json_text.h"

namespace app {
namespace {

using testing_support::parsed;

// One reading of one key and the answer it gives: the value's text form, or
// the refusal.
struct Case {
  // The whole payload as JSON text, not just the value under k, so a row can leave the key out or
  // send a body that is no object.
  const char* body;
  // Must be one of the names read_as compares against; another name fails the test.
  const char* type;
  // A value is given in its JSON form, so a string keeps its quotes and an optional without a
  // value reads null. A refusal is the bare message.
  const char* expected;
};

// The readers return different types, so text is the form in which one table can compare them all.
std::string read_as(const Args& args, std::string_view type, std::string_view key) {
  // Generic because each reader has its own result type. An error is returned as it stands,
  // without passing through result_text, so it carries no added quotes.
  auto show = [](const auto& result) -> std::string {
    if (!result) return result.error();
    return result_text(*result);
  };
  if (type == "text") return show(args.text(key));
  if (type == "optional text") return show(args.optional_text(key));
  if (type == "bool") return show(args.boolean(key));
  if (type == "int32") return show(args.int32(key));
  if (type == "optional int32") return show(args.optional_int32(key));
  if (type == "u32") return show(args.uint32(key));
  if (type == "int64") return show(args.int64(key));
  if (type == "count") return show(args.count(key));
  if (type == "f64") return show(args.f64(key));
  if (type == "value") return show(args.value(key));
  if (type == "optional value") return show(args.optional_value(key));
  if (type == "text list") return show(args.text_list(key));
  if (type == "optional text list") return show(args.optional_text_list(key));
  // ADD_FAILURE records the fault and lets the function go on to return a string, which the fatal
  // FAIL does not allow in a function that returns a value.
  ADD_FAILURE() << "no reader " << type;
  return {};
}

// The texts are compared whole, so a change of wording in the JSON readers shows up here as well
// as a change in Args.
TEST(Args, AcceptAndRefuseByTypeWithTheExactTexts) {
  // Two kinds of fault are kept apart. A wrong JSON kind is an "invalid type", and that includes
  // 1e3 for an int32 although it equals 1000; an integer out of range is an "invalid value". The
  // int32 rows sit on both sides of the limits: 2147483647 is read and 2147483648 refused,
  // -2147483648 is read and -2147483649 refused. Keys match exactly, so "K" and "k_" leave k
  // missing.
  const Case cases[] = {
      {R"({"k":"a b "})", "text", R"("a b ")"},
      {R"({"k":null})", "text", "invalid args `k` for command `cmd`: invalid type: null, expected a string"},
      {R"({})", "text", "invalid args `k` for command `cmd`: command cmd missing required key k"},
      {R"({"K":"x","k_":"y"})", "text", "invalid args `k` for command `cmd`: command cmd missing required key k"},
      {R"({"k":5})", "text", "invalid args `k` for command `cmd`: invalid type: integer `5`, expected a string"},
      {R"({"k":true})", "text", "invalid args `k` for command `cmd`: invalid type: boolean `true`, expected a string"},
      {R"({"k":[]})", "text", "invalid args `k` for command `cmd`: invalid type: sequence, expected a string"},
      {R"({"k":{}})", "text", "invalid args `k` for command `cmd`: invalid type: map, expected a string"},
      {R"({"k":null})", "optional text", "null"},
      {R"({})", "optional text", "null"},
      {R"({"k":5})", "optional text",
       "invalid args `k` for command `cmd`: invalid type: integer `5`, expected a string"},
      {R"({"k":false})", "bool", "false"},
      {R"({"k":0})", "bool", "invalid args `k` for command `cmd`: invalid type: integer `0`, expected a boolean"},
      {R"({"k":"true"})", "bool",
       "invalid args `k` for command `cmd`: invalid type: string \"true\", expected a boolean"},
      {R"({"k":1})", "int32", "1"},
      {R"({"k":-2147483648})", "int32", "-2147483648"},
      {R"({"k":2147483647})", "int32", "2147483647"},
      {R"({"k":1.0})", "int32", "invalid args `k` for command `cmd`: invalid type: floating point `1.0`, expected i32"},
      {R"({"k":1e3})", "int32",
       "invalid args `k` for command `cmd`: invalid type: floating point `1000.0`, expected i32"},
      {R"({"k":"1"})", "int32", "invalid args `k` for command `cmd`: invalid type: string \"1\", expected i32"},
      {R"({"k":2147483648})", "int32",
       "invalid args `k` for command `cmd`: invalid value: integer `2147483648`, expected i32"},
      {R"({"k":-2147483649})", "int32",
       "invalid args `k` for command `cmd`: invalid value: integer `-2147483649`, expected i32"},
      // "-0" has neither fraction nor exponent: the integer 0.
      {R"({"k":-0})", "int32", "0"},
      {R"({"k":-0})", "int64", "0"},
      {R"({"k":-0})", "count", "0"},
      {R"({"k":-0.0})", "int32",
       "invalid args `k` for command `cmd`: invalid type: floating point `-0.0`, expected i32"},
      // A whole number beyond 64 bits is out of range, named as it was sent.
      {R"({"k":18446744073709551616})", "int32",
       "invalid args `k` for command `cmd`: invalid value: integer `18446744073709551616`, expected i32"},
      {R"({"k":-18446744073709551617})", "int32",
       "invalid args `k` for command `cmd`: invalid value: integer `-18446744073709551617`, expected i32"},
      {R"({"k":-9223372036854775809})", "int64",
       "invalid args `k` for command `cmd`: invalid value: integer `-9223372036854775809`, expected i64"},
      {R"({"k":123456789012345678901234567890})", "count",
       "invalid args `k` for command `cmd`: invalid value: integer `123456789012345678901234567890`, expected usize"},
      {R"({"k":18446744073709551616})", "text",
       "invalid args `k` for command `cmd`: invalid type: integer `18446744073709551616`, expected a string"},
      {R"({"k":1e20})", "int64",
       "invalid args `k` for command `cmd`: invalid type: floating point `1e20`, expected i64"},
      // Where a value is kept, such a number stays a float; "-0" stays 0.
      {R"({"k":18446744073709551616})", "f64", "1.8446744073709552e19"},
      {R"({"k":[18446744073709551616,-0]})", "value", "[1.8446744073709552e19,0]"},
      {R"({"k":null})", "optional int32", "null"},
      {R"({"k":3000000000})", "optional int32",
       "invalid args `k` for command `cmd`: invalid value: integer `3000000000`, expected i32"},
      {R"({"k":4294967295})", "u32", "4294967295"},
      {R"({"k":-1})", "u32", "invalid args `k` for command `cmd`: invalid value: integer `-1`, expected u32"},
      {R"({"k":-9223372036854775808})", "int64", "-9223372036854775808"},
      {R"({"k":2.5})", "int64", "invalid args `k` for command `cmd`: invalid type: floating point `2.5`, expected i64"},
      {R"({"k":9223372036854775808})", "int64",
       "invalid args `k` for command `cmd`: invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"k":18446744073709551615})", "count", "18446744073709551615"},
      {R"({"k":-1})", "count", "invalid args `k` for command `cmd`: invalid value: integer `-1`, expected usize"},
      {R"({"k":10.0})", "count",
       "invalid args `k` for command `cmd`: invalid type: floating point `10.0`, expected usize"},
      {R"({"k":1})", "f64", "1.0"},
      {R"({"k":-0.25})", "f64", "-0.25"},
      {R"({"k":"1.0"})", "f64", "invalid args `k` for command `cmd`: invalid type: string \"1.0\", expected f64"},
      {R"({"k":null})", "value", "null"},
      {R"({"k":{"b":[1,"x"]}})", "value", R"({"b":[1,"x"]})"},
      {R"({})", "value", "invalid args `k` for command `cmd`: command cmd missing required key k"},
      {R"({"k":null})", "optional value", "null"},
      {R"({"k":[]})", "text list", "[]"},
      {R"({"k":["a","b"]})", "text list", R"(["a","b"])"},
      {R"({"k":["a",5]})", "text list",
       "invalid args `k` for command `cmd`: invalid type: integer `5`, expected a string"},
      {R"({"k":"a"})", "text list",
       "invalid args `k` for command `cmd`: invalid type: string \"a\", expected a sequence"},
      {R"({"k":null})", "text list", "invalid args `k` for command `cmd`: invalid type: null, expected a sequence"},
      {R"({"k":null})", "optional text list", "null"},
      // A body that is no object holds no keys.
      {R"(["k"])", "text", "invalid args `k` for command `cmd`: command cmd missing required key k"},
      {R"("k")", "optional text", "null"},
      {R"(null)", "text", "invalid args `k` for command `cmd`: command cmd missing required key k"},
      {R"(7)", "optional int32", "null"},
  };
  for (const Case& c : cases) {
    const Payload payload = parsed(c.body);
    // Args keeps a reference to the payload and a view of the command name, so both must outlive
    // it; the name here is a literal.
    const Args args("cmd", payload);
    // A failed EXPECT does not stop the loop, so one run reports every row that differs, with its
    // body and type.
    EXPECT_EQ(read_as(args, c.type, "k"), c.expected) << c.body << " as " << c.type;
    // The dispatcher's reader, which takes the texts out, answers the same.
    Payload handed_over = parsed(c.body);
    // Needs its own parse: taking wants a payload it may change, which the const one above is not,
    // and a text read moves the string out.
    EXPECT_EQ(read_as(Args::taking("cmd", handed_over), c.type, "k"), c.expected) << c.body << " as " << c.type;
  }
}

// Absence cannot be judged in a payload without keys, so an optional reader must refuse instead of
// answering none. The three readers reach the same check in find_optional, the required ones by
// way of find, and so give one identical text.
TEST(Args, BytesPayloadRefusesEveryKeyOptionalOnesToo) {
  // The content plays no part: the readers refuse because of the alternative the payload holds,
  // before looking at any byte.
  const Payload payload = BytesPayload{"\x01\x02"};
  const Args args("list_documents", payload);
  const std::string refusal =
      "invalid args `folderId` for command `list_documents`: command list_documents expected a value for key "
      "folderId but the IPC call used a bytes payload";
  EXPECT_EQ(args.optional_text("folderId").error(), refusal);
  EXPECT_EQ(args.text("folderId").error(), refusal);
  EXPECT_EQ(args.value("folderId").error(), refusal);
}

TEST(Args, ExtraKeysChangeNothing) {
  // "Id" differs from "id" only in case and comes later, so the row also shows that it neither
  // replaces nor hides the key asked for.
  const Payload payload = parsed(R"({"id":"a","unused":[1,2],"Id":"b"})");
  const Args args("get_document", payload);
  EXPECT_EQ(args.text("id").value(), "a");
}

// Shows the contract of record with a reader of the test's own: the fault text passes unchanged
// into the refusal, after the key and command name.
TEST(Args, RecordReaderFaultIsTheReason) {
  const Payload payload = parsed(R"({"table":"x"})");
  const Args args("set_table_data", payload);
  // The return type is spelled out because the two returns differ in type, and ReadType takes the
  // result type, here int, from it.
  auto read = [](const json::Value& v) -> std::expected<int, json::Error> {
    if (!v.is_object()) return std::unexpected(json::Error{"invalid type: string \"x\", expected struct TableData"});
    return 1;
  };
  EXPECT_EQ(args.record("table", read).error(),
            "invalid args `table` for command `set_table_data`: invalid type: string \"x\", expected struct "
            "TableData");
  // The key is looked up before the reader runs, so a missing key gives the lookup's reason and
  // the lambda is not called.
  EXPECT_EQ(args.record("other", read).error(),
            "invalid args `other` for command `set_table_data`: command set_table_data missing required key other");
}

using RecordArguments = CommandTest;

// A record argument in array form holding more values than the record has
// fields names the array's length, through the real dispatcher, for every
// command that reads a record (nested records included); a short array
// names the record's own length.
TEST_F(RecordArguments, TooManyValuesNameTheLength) {
  // Hides the file's other Case within this test: a row here names a command to call, not a
  // reader.
  struct Case {
    const char* command;
    const char* args;
    const char* expected;
  };
  // The settings record has 6 fields: 7 values are refused with the length 7, while 5 values name
  // both the 5 sent and the 6 expected. The second book row has a fitting outer array of 7 values
  // but a nested one of 4, ["A","x",1,4]; the refusal gives the nested length 4, yet still names
  // the argument `book`, since decode knows only the key it was asked for.
  const Case cases[] = {
      {"save_discord_settings", R"({"settings":["t","a","g","c","u","m","x"]})",
       "invalid args `settings` for command `save_discord_settings`: invalid length 7, expected fewer elements in "
       "array"},
      {"get_graph_view", R"({"filter":[[],null,false,false,null,1,"x"]})",
       "invalid args `filter` for command `get_graph_view`: invalid length 7, expected fewer elements in array"},
      {"profile_create", R"({"profile":["amy","Amy","pw","member",null,1]})",
       "invalid args `profile` for command `profile_create`: invalid length 6, expected fewer elements in array"},
      {"add_library_book", R"({"book":["b","T","W","t","",[],"",8]})",
       "invalid args `book` for command `add_library_book`: invalid length 8, expected fewer elements in array"},
      {"add_library_book", R"({"book":["b","T","W","t","",[["A","x",1,4]],""]})",
       "invalid args `book` for command `add_library_book`: invalid length 4, expected fewer elements in array"},
      {"set_table_data", R"({"blockId":"b","table":[["A"],[],true,1]})",
       "invalid args `table` for command `set_table_data`: invalid length 4, expected fewer elements in array"},
      {"save_discord_settings", R"({"settings":["t","a","g","c","u"]})",
       "invalid args `settings` for command `save_discord_settings`: invalid length 5, expected struct "
       "DiscordSettings with 6 elements"},
  };
  // The arguments are printed beside the command because some commands have two rows, which the
  // name alone would not tell apart.
  for (const Case& c : cases) EXPECT_EQ(err(c.command, c.args), c.expected) << c.command << " " << c.args;
}

}  // namespace
}  // namespace app

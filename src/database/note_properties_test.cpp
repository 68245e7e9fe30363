/*
 * Runs the property check and compares its answer as text. The first two tests feed tables of JSON
 * input through one helper, while the last builds its objects in code because it needs names,
 * values and entry counts right at the limits.
 */
#include "database/note_properties.h"

#include <gtest/gtest.h>

#include "json/writer.h"
#include "testing/error_text.h"
#include "testing/json_text.h"

namespace db {
namespace {

using testing_support::error_of;
using testing_support::parsed;

// Folds both outcomes into one string, so a case that expects JSON but is refused shows the
// refusal's sentence when it fails.
std::string cleaned(std::string_view input) {
  auto result = validate_properties(parsed(input));
  return result ? json::to_text(*result) : "refused: " + result.error();
}

// Byte order explains two cases. 'B' (0x42) sorts before 'a' (0x61), and 'é' starts with 0xC3,
// after the ASCII letters. Likewise " a" starts with a space (0x20) and is read before "a ", so
// the 2 replaces the 1.
TEST(ValidateProperties, KeepsCleanedEntriesInByteOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({})", R"({})"},
      {R"({"  status  ":"draft"})", R"({"status":"draft"})"},
      {R"({"gone":null,"kept":1})", R"({"kept":1})"},
      {R"({"n":-2.5,"i":7,"b":false,"t":"  spaced  "})", R"({"b":false,"i":7,"n":-2.5,"t":"  spaced  "})"},
      {R"({"b":1,"B":2,"a":3,"é":4})", R"({"B":2,"a":3,"b":1,"é":4})"},
      {R"({" a":1,"a ":2})", R"({"a":2})"},     // names that trim alike: the later one wins
      {R"({" a":1,"a ":null})", R"({"a":1})"},  // a null drops only its own entry
      {R"({"Title case":"ok","titles":"ok"})", R"({"Title case":"ok","titles":"ok"})"},
  };
  for (auto [input, expected] : cases) EXPECT_EQ(cleaned(input), expected) << input;
}

// The sentences quote the trimmed name with its case kept: " TITLE " is reported as 'TITLE'.
TEST(ValidateProperties, RefusesWithTheRuleSentence) {
  const std::pair<std::string, std::string> cases[] = {
      {R"([1,2])", "Properties must be a JSON object."},
      {R"("text")", "Properties must be a JSON object."},
      {R"(null)", "Properties must be a JSON object."},
      {R"({"   ":1})", "Property names cannot be empty."},
      {R"({"":1})", "Property names cannot be empty."},
      {R"({" TITLE ":1})", "'TITLE' is reserved for the note itself."},
      {R"({"Tags":1})", "'Tags' is reserved for the note itself."},
      {R"({"created":null})", "'created' is reserved for the note itself."},
      {R"({"uPdAtEd":true})", "'uPdAtEd' is reserved for the note itself."},
      {R"({" list ":[1]})", "Property 'list' must be text, a number or true/false."},
      {R"({"obj":{}})", "Property 'obj' must be text, a number or true/false."},
      // The first failing entry in byte order decides.
      {R"({"b":[],"a":{}})", "Property 'a' must be text, a number or true/false."},
  };
  for (const auto& [input, message] : cases) EXPECT_EQ(cleaned(input), "refused: " + message) << input;
}

TEST(ValidateProperties, LimitsCountCharactersNotBytes) {
  auto object_of = [](std::size_t n) {
    json::Object o;
    // The index keeps the names distinct, so the object really holds n entries.
    for (std::size_t i = 0; i < n; ++i) o.emplace("p" + std::to_string(i), json::Value(std::int64_t(i)));
    return json::Value(std::move(o));
  };
  EXPECT_TRUE(validate_properties(object_of(100)));
  EXPECT_EQ(error_of(validate_properties(object_of(101))), "A note can have at most 100 properties.");

  auto named = [](std::string name) { return json::Value(json::Object{{std::move(name), json::Value(1)}}); };
  std::string name64;
  // 'é' takes two bytes in UTF-8, so this name has 64 characters but 128 bytes.
  for (int i = 0; i < 64; ++i) name64 += "é";
  // The two outer spaces make 66 characters, accepted because trimming comes before counting.
  EXPECT_TRUE(validate_properties(named(" " + name64 + " ")));
  EXPECT_EQ(error_of(validate_properties(named(name64 + "x"))),
            "Property name '" + name64 + "x' is too long (64 characters max).");

  auto valued = [](std::string value) { return json::Value(json::Object{{"v", json::Value(std::move(value))}}); };
  std::string text2000;
  // Four bytes each, 8000 in all, yet still 2000 characters.
  for (int i = 0; i < 2000; ++i) text2000 += "🎮";
  EXPECT_TRUE(validate_properties(valued(text2000)));
  EXPECT_EQ(error_of(validate_properties(valued(text2000 + "x"))), "Property 'v' is too long (2000 characters max).");
}

}  // namespace
}  // namespace db

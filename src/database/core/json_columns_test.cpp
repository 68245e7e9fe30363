// Lists of texts read from JSON columns: the shortcut for compact lists of
// plain texts answers what the JSON reader answers, for every kind of text.
#include "database/core/json_columns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "json/reader.h"

namespace db {
namespace {

// The list as the JSON reader alone reads it.
std::optional<std::vector<std::string>> list_by_the_reader(std::string_view text) {
  auto value = json::parse(text);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::string> list;
  for (const json::Value& element : value->as_array()) {
    if (!element.is_string()) return std::nullopt;
    list.push_back(element.as_string());
  }
  return list;
}

TEST(JsonColumnLists, ReadAsTheJsonReaderReadsThem) {
  const std::string cases[] = {
      "[]", "[\"\"]", "[\"a\"]", "[\"work\",\"Plan b\",\"#x\"]", "[\"café\",\"日本\",\"\U0001F600\"]", "[\"a\\\"b\"]",
      "[\"a\\\\\"]", "[\"\\u00e9\"]", "[\"\\ud83d\\ude00\"]", "[\"tab\\there\"]",
      // Control characters must be escaped: refused raw.
      std::string("[\"a\x01\"]"), "[\"a\tb\"]", "[\"a\nb\"]", "[\"\x7f\"]",
      // White space, trailing or missing parts, other values.
      " []", "[] ", "[ ]", "[ \"a\" ]", "[\"a\", \"b\"]", "[\"a\" ,\"b\"]", "[\"a\",]", "[,\"a\"]", "[\"a\"\"b\"]",
      "[\"a\"]]", "[[\"a\"]]", "[\"a\"", "[\"a]", "[\"]", "[\"a\",\"]", "\"a\"", "[1]", "[\"a\",1]", "[null]", "[true]",
      "{}", "", "[", "]", "[\"a\"]x", "x[\"a\"]", "[\"a\"],[\"b\"]", "[\"a\\\"]", "[\"a\\u12\"]"};
  for (const std::string& text : cases) {
    EXPECT_EQ(read_string_list(text), list_by_the_reader(text)) << text;
    EXPECT_EQ(string_list_or_empty(text), list_by_the_reader(text).value_or(std::vector<std::string>{})) << text;
  }
}

TEST(JsonColumnLists, ReadAsTheJsonReaderReadsThemOnRandomTexts) {
  // Texts put together from the pieces of lists, most of them near misses.
  const std::string pieces[] = {"[", "]", "\"", ",", "a", "é", " ", "\\", "\\\"", "\\n", "\t", "1", "\"x\"", "\"\""};
  std::mt19937 random(5);
  for (int round = 0; round < 20000; ++round) {
    std::string text = "[";
    const std::size_t count = random() % 8;
    for (std::size_t k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
    if (random() % 4 != 0) text += "]";
    ASSERT_EQ(read_string_list(text), list_by_the_reader(text)) << text;
  }
}

}  // namespace
}  // namespace db

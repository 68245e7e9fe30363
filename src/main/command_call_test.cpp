// Reading a call's arguments (JSON text to a value, with the refusals both
// shells answer the same way) and wrapping its answer in the reply envelope.
#include "main/command_call.h"

#include <gtest/gtest.h>

#include <string>

#include "main/argument_limits.h"
#include "testing/repeated_text.h"

namespace app {
namespace {

using testing_support::repeated;

// A table block's props: `rows` by `columns` empty cells.
std::string empty_table(std::size_t rows, std::size_t columns) {
  const std::string row = "[" + repeated(R"("",)", columns - 1) + R"(""])";
  return R"({"id":"b","props":{"table":{"rows":[)" + repeated(row + ",", rows - 1) + row + "]}}}";
}

TEST(JsonArguments, RealCallsReadWhateverTheirSize) {
  // A 255 by 255 table of empty cells: about 65,000 values in 200 KB.
  auto table = json_arguments(empty_table(255, 255));
  ASSERT_TRUE(table) << table.error();
  // A book of long chapters: few values, many bytes.
  const std::string chapter = R"({"title":"A chapter","content":")" + std::string(1 << 20, 'x') + R"("})";
  auto book = json_arguments(R"({"book":{"id":"b1","chapters":[)" + repeated(chapter + ",", 15) + chapter + "]}}");
  ASSERT_TRUE(book) << book.error();
  EXPECT_EQ(std::get<json::Value>(*book).find("book")->find("chapters")->as_array().size(), 16u);
}

TEST(JsonArguments, TextsThatHoldTooManyValuesForTheirSizeAreRefusedWhileRead) {
  const std::string nested_empty_arrays = "[" + repeated("[[[[]]]],", 200'000) + "[]]";
  const std::size_t limit = argument_value_limit(nested_empty_arrays.size());
  EXPECT_EQ(limit, kArgumentValuesAlways + nested_empty_arrays.size() / kArgumentBytesPerValue);
  EXPECT_EQ(json_arguments(nested_empty_arrays).error(), "The arguments hold more than " + std::to_string(limit) +
                                                             " values, too many for their " +
                                                             std::to_string(nested_empty_arrays.size()) + " bytes.");
  EXPECT_FALSE(json_arguments(empty_table(1024, 1024)));

  // An array of n zeros holds n + 1 values in 2n + 1 bytes: the longest
  // that fits reads, one zero more is refused.
  const auto zeros = [](std::size_t n) { return "[" + repeated("0,", n - 1) + "0]"; };
  std::size_t longest = kArgumentValuesAlways;
  while (longest + 2 <= argument_value_limit(2 * (longest + 1) + 1)) ++longest;
  EXPECT_TRUE(json_arguments(zeros(longest)));
  EXPECT_FALSE(json_arguments(zeros(longest + 1)));
  // Text that is not JSON keeps its reader's fault.
  EXPECT_EQ(json_arguments("{not json").error(), "The arguments are not JSON: key must be a string at line 1 column 2");
}

TEST(JsonArguments, TextsOfShortKeysThatWouldHoldManyTimesTheirSizeAreRefusedWhileRead) {
  // Members with keys of 27 digits, 32 bytes a member: within the values
  // allowed, but more than five times their text once read.
  const auto members = [](int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += "\"" + std::to_string(100000000000000000ull + i) + "123456789\":0,";
    return text + "\"end\":0}";
  };
  const std::string text = members(250'000);
  ASSERT_LT(250'002u, argument_value_limit(text.size()));  // the object and one value a member
  EXPECT_EQ(json_arguments(text).error(),
            "The arguments would take more than " + std::to_string(argument_byte_limit(text.size())) +
                " bytes once read, too many for their " + std::to_string(text.size()) + " bytes.");
  // Fewer of them read as before.
  EXPECT_TRUE(json_arguments(members(25'000)));
}

TEST(Envelope, BothFormsWrapTheAnswerAlike) {
  for (const Answer& answer : {ok_answer(R"({"a":[1,2]})"), ok_answer("null"), error_answer("No \"such\" note")}) {
    const std::string kept = answer.envelope();
    EXPECT_EQ(Answer(answer).envelope(), kept);
  }
  EXPECT_EQ(ok_answer("[1]").envelope(), R"({"ok":[1]})");
  EXPECT_EQ(error_answer("gone").envelope(), R"({"err":"gone"})");
}

TEST(Envelope, AnAnswerThatGoesAwayIsWrappedInItsOwnText) {
  std::string text(1 << 20, ' ');
  text.front() = '"';
  text.back() = '"';
  text.reserve(text.size() + 16);  // room for the key, as a large answer leaves
  const char* buffer = text.data();
  const std::string envelope = ok_answer(std::move(text)).envelope();
  EXPECT_EQ(envelope.data(), buffer);
  EXPECT_TRUE(envelope.starts_with(R"({"ok":")"));
  EXPECT_TRUE(envelope.ends_with(R"("})"));
  EXPECT_EQ(envelope.size(), (1u << 20) + 7);
}

}  // namespace
}  // namespace app

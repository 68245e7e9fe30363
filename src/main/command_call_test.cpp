// The reply envelope, built from a kept answer or from one that goes away.
#include "main/command_call.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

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

/*
 * Pins the shape rules at their edges with tables of texts and expected verdicts. Most refused
 * texts break a single rule, so a failing case points at the check that changed.
 */
#include "discord/discord_rules.h"

#include <gtest/gtest.h>

namespace discord {
namespace {

TEST(DiscordRules, AnIdIsSeventeenToTwentyAsciiDigits) {
  struct Case {
    std::string_view text;
    bool id;
  };
  // Lengths 16, 17, 20 and 21 stand on both sides of the limits. The escaped case is nine
  // Arabic-Indic digits of two bytes each: its 18 bytes fit the length, so only the ASCII digit
  // test refuses it.
  for (const Case& c :
       {Case{"1234567890123456", false}, Case{"12345678901234567", true}, Case{"12345678901234567890", true},
        Case{"123456789012345678901", false}, Case{" 123456789012345678", false}, Case{"12345678901234567a", false},
        Case{"\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4\xd9\xa5\xd9\xa6\xd9\xa7\xd9\xa8\xd9\xa9", false}, Case{"", false}}) {
    EXPECT_EQ(is_discord_id(c.text), c.id) << c.text;
  }
}

TEST(DiscordRules, ABotTokenIsLongEnoughWithoutBlanksInDottedParts) {
  const std::string good = "MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz0123";
  ASSERT_EQ(good.size(), 62u);
  struct Case {
    std::string text;
    bool token;
  };
  // The cases with a blank or a no-break space inside are long enough and have good parts, so
  // white space alone refuses them. The last three have an empty part in the middle, at the front
  // and at the end.
  const Case cases[] = {
      {good, true},
      {" \t" + good + "\n", true},                 // trimmed first
      {std::string(33, 'a') + ".bbbbbb", true},    // 40 bytes
      {std::string(32, 'a') + ".bbbbbb", false},   // 39 bytes
      {std::string(193, 'a') + ".bbbbbb", true},   // 200 bytes
      {std::string(194, 'a') + ".bbbbbb", false},  // 201 bytes
      {std::string(40, 'a'), false},               // one part
      {"MTIzNDU2Nzg5MDEy MzQ1Njc4.GaBcDe.abcdefghijklmnopqrstu", false},
      {"MTIzNDU2Nzg5MDEy\u00a0MzQ1Njc4.GaBcDe.abcdefghijklmnopqrst", false},  // a no-break space
      {"MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcD.abcdefghijklmnopqrstuvwxyz", false},   // a part of 5
      {"MTIzNDU2Nzg5MDEyMzQ1Njc4..GaBcDe.abcdefghijklmnopqrstuvwxyz", false},
      {".MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz", false},
      {"MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(looks_like_bot_token(c.text), c.token) << c.text;
}

TEST(DiscordRules, ChannelIdsAreSplitTrimmedAndKeptOnceInFirstSeenOrder) {
  using Ids = std::vector<std::string>;
  EXPECT_EQ(split_channel_ids("111111111111111111, 222222222222222222 111111111111111111"),
            (Ids{"111111111111111111", "222222222222222222"}));
  // ",," and the two line feeds enclose empty pieces, which vanish. The no-break space is no
  // separator and is trimmed off "c", and the second "a" is a repeat.
  EXPECT_EQ(split_channel_ids("\t a,,b\n\nc\u00a0, a "), (Ids{"a", "b", "c"}));
  EXPECT_EQ(split_channel_ids(" ,\n\t"), Ids{});
  EXPECT_EQ(not_a_channel_id("abc"),
            "\u201c"
            "abc\u201d is not a channel id.");
}

}  // namespace
}  // namespace discord

/*
 * Checks the encoder and decoder against each other's fixed texts, then the decoder's refusals.
 */
#include "text/base64.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(Base64, EncodesTheStandardAlphabetWithPadding) {
  struct Case {
    std::string_view bytes;
    std::string_view text;
  };
  // RFC 4648's own vectors, and bytes that use "+" and "/".
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"},
                        Case{"\xfb\xff\xbf", "+/+/"}, Case{std::string_view("\0\0", 2), "AAA="}}) {
    EXPECT_EQ(base64_encode(c.bytes), c.text) << c.text;
    EXPECT_EQ(base64_decode(c.text), std::string(c.bytes)) << c.text;
  }
}

TEST(Base64, RefusesTextThatIsNotPaddedStandardBase64) {
  // "-" and "_" belong to the URL-safe alphabet, "Zm9v\n" has five characters, and "Zh==" and
  // "Zm9=" leave nonzero bits under the padding.
  for (std::string_view bad : {"Zg", "Zg=", "Zm9v\n", "Zm-v", "Zg==Zm9v", "Z===", "Zh==", "Zm9=", "Zm_v"}) {
    EXPECT_EQ(base64_decode(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace text

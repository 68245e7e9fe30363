/*
 * Checks `SipHasher` against fixed digests and `hex64` against fixed strings. The 2-4 vectors tie
 * the key order, the byte order of the result and the round settings to the published algorithm,
 * while the 1-3 cases cover the default zero keys. A further test compares split feeding with a
 * single feed, since callers may write a message in pieces of whatever length.
 */
#include "base/siphash.h"

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

// The published SipHash-2-4 vectors: key 00 01 .. 0f, message 00 01 .. (n-1)
// for n = 0 .. 63.
constexpr std::uint64_t kReference24[64] = {
    0x726fdb47dd0e0e31ULL, 0x74f839c593dc67fdULL, 0x0d6c8009d9a94f5aULL, 0x85676696d7fb7e2dULL, 0xcf2794e0277187b7ULL,
    0x18765564cd99a68dULL, 0xcbc9466e58fee3ceULL, 0xab0200f58b01d137ULL, 0x93f5f5799a932462ULL, 0x9e0082df0ba9e4b0ULL,
    0x7a5dbbc594ddb9f3ULL, 0xf4b32f46226bada7ULL, 0x751e8fbc860ee5fbULL, 0x14ea5627c0843d90ULL, 0xf723ca908e7af2eeULL,
    0xa129ca6149be45e5ULL, 0x3f2acc7f57c29bdbULL, 0x699ae9f52cbe4794ULL, 0x4bc1b3f0968dd39cULL, 0xbb6dc91da77961bdULL,
    0xbed65cf21aa2ee98ULL, 0xd0f2cbb02e3b67c7ULL, 0x93536795e3a33e88ULL, 0xa80c038ccd5ccec8ULL, 0xb8ad50c6f649af94ULL,
    0xbce192de8a85b8eaULL, 0x17d835b85bbb15f3ULL, 0x2f2e6163076bcfadULL, 0xde4daaaca71dc9a5ULL, 0xa6a2506687956571ULL,
    0xad87a3535c49ef28ULL, 0x32d892fad841c342ULL, 0x7127512f72f27cceULL, 0xa7f32346f95978e3ULL, 0x12e0b01abb051238ULL,
    0x15e034d40fa197aeULL, 0x314dffbe0815a3b4ULL, 0x027990f029623981ULL, 0xcadcd4e59ef40c4dULL, 0x9abfd8766a33735cULL,
    0x0e3ea96b5304a7d0ULL, 0xad0c42d6fc585992ULL, 0x187306c89bc215a9ULL, 0xd4a60abcf3792b95ULL, 0xf935451de4f21df2ULL,
    0xa9538f0419755787ULL, 0xdb9acddff56ca510ULL, 0xd06c98cd5c0975ebULL, 0xe612a3cb9ecba951ULL, 0xc766e62cfcadaf96ULL,
    0xee64435a9752fe72ULL, 0xa192d576b245165aULL, 0x0a8787bf8ecb74b2ULL, 0x81b3e73d20b49b6fULL, 0x7fa8220ba3b2eceaULL,
    0x245731c13ca42499ULL, 0xb78dbfaf3a8d83bdULL, 0xea1ad565322a1a0bULL, 0x60e61c23a3795013ULL, 0x6606d7e446282b93ULL,
    0x6ca4ecb15c5f91e1ULL, 0x9f626da15c9625f3ULL, 0xe51b38608ef25f57ULL, 0x958a324ceb064572ULL,
};

TEST(SipHash, ReferenceVectorsWithTwoAndFourRounds) {
  // Each half of the key is read lowest byte first, so key bytes 00 to 07 become
  // 0x0706050403020100 and bytes 08 to 0f become `k1`.
  const std::uint64_t k0 = 0x0706050403020100ULL;
  const std::uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;
  std::string message;
  for (int n = 0; n < 64; ++n) {
    SipHasher hasher(2, 4, k0, k1);
    hasher.write(message);
    EXPECT_EQ(hasher.finish(), kReference24[n]) << "length " << n;
    // Grown only after the check, so turn `n` hashes exactly the bytes 00 to n-1 and the first
    // turn hashes the empty message.
    message.push_back(static_cast<char>(n));
  }
}

TEST(SipHash, OneAndThreeRoundsWithZeroKeys) {
  struct Case {
    std::string message;
    std::uint64_t expected;
  };
  // The lengths sit around the 8-byte word in which SipHash takes its input, where handling of the
  // last partial word could go wrong. The 0xff bytes check that high bytes pass through unchanged
  // where `char` is signed.
  const Case cases[] = {
      {"", 0xd1fba762150c532cULL},
      {"a", 0x407448d2b89b1813ULL},
      {"abcdefg", 0x6db12aae9070f506ULL},          // one short of a word
      {"abcdefgh", 0x3f7b849c0b8e35eaULL},         // exactly one word
      {"abcdefghijklmno", 0x1fd27a29b0e9dc7aULL},  // a word and seven bytes
      {"Plan\xff[]\xff{}\xff", 0xdd35ced8021742a4ULL},
  };
  for (const auto& c : cases) {
    SipHasher hasher(1, 3);
    hasher.write(c.message);
    EXPECT_EQ(hasher.finish(), c.expected) << c.message;
  }
}

TEST(SipHash, PiecewiseFeedEqualsOneFeedAndFinishLeavesTheHasherUsable) {
  const std::string message = "a longer message that spans several words";
  SipHasher whole(1, 3);
  whole.write(message);
  // Both ends are included: cut 0 feeds everything by single bytes, and the last cut feeds
  // everything in one write.
  for (std::size_t cut = 0; cut <= message.size(); ++cut) {
    SipHasher pieces(1, 3);
    pieces.write(std::string_view(message).substr(0, cut));
    (void)pieces.finish();
    // Written after a `finish()`, so a hasher that was ended or altered by finishing would give a
    // different digest below.
    for (char c : message.substr(cut)) pieces.write_byte(static_cast<unsigned char>(c));
    EXPECT_EQ(pieces.finish(), whole.finish()) << "cut at " << cut;
  }
}

TEST(SipHash, Hex64IsSixteenLowerCaseDigits) {
  EXPECT_EQ(hex64(0), "0000000000000000");
  // Three significant digits, so thirteen zeros go in front.
  EXPECT_EQ(hex64(0xabcULL), "0000000000000abc");
  EXPECT_EQ(hex64(0xdd35ced8021742a4ULL), "dd35ced8021742a4");
  EXPECT_EQ(hex64(~std::uint64_t{0}), "ffffffffffffffff");
}

}  // namespace
}  // namespace ov

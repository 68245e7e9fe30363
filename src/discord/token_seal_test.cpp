/*
 * Checks key files and sealing against real files in temporary folders: a key is made once with
 * private modes, a key file of the wrong size is refused untouched, and sealed text opens only
 * undamaged and with its own key.
 */
#include "discord/token_seal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace discord {
namespace {

const std::string kToken = "MTIzNDU2Nzg5MDEyMzQ1Njc4.GaBcDe.abcdefghijklmnopqrstuvwxyz0123";

TEST(TokenSeal, TheKeyIsMadeOnceForThisUserAndKept) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "config" / "com.example" / "secret.key";
  auto key = read_or_create_secret_key(file);
  ASSERT_TRUE(key) << key.error();
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);
  ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The second call finds the file and must read the same key back, not make a new one.
  EXPECT_EQ(read_or_create_secret_key(file), key);
  // Only the key file is left; the file it was written to first is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(TokenSeal, AKeyFileOfAnotherSizeIsRefusedAndKept) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "secret.key";
  std::ofstream(file) << "short";
  auto key = read_or_create_secret_key(file);
  ASSERT_FALSE(key);
  EXPECT_EQ(key.error(), "the secret key " + file.string() + " could not be used: it is not a key of 32 bytes");
  EXPECT_EQ(testing_support::read_file(file), "short");
}

TEST(TokenSeal, ASealedTokenOpensOnlyWithItsKeyAndHoldsNoClearText) {
  testing_support::TempDir dir;
  const SecretKey key = *read_or_create_secret_key(dir.path() / "a.key");
  const SecretKey other = *read_or_create_secret_key(dir.path() / "b.key");
  auto sealed = seal_token(kToken, key);
  ASSERT_TRUE(sealed);
  EXPECT_TRUE(is_sealed(*sealed));
  EXPECT_TRUE(sealed->starts_with("sealed:v1:"));
  EXPECT_EQ(sealed->find("GaBcDe"), std::string::npos);
  EXPECT_NE(seal_token(kToken, key), sealed);  // a fresh nonce each time
  EXPECT_EQ(open_sealed(*sealed, key), kToken);
  EXPECT_EQ(open_sealed(*sealed, other), std::nullopt);
  std::string damaged = *sealed;
  // The 62-byte token seals to 90 bytes, which are 120 Base64 characters without padding, so this
  // character lies in the last group of four and alters the tag. Choosing between A and B makes
  // sure that it really changes.
  damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
  // In turn: a failed tag check, too few bytes for nonce and tag, text outside the Base64
  // alphabet, and no marker.
  for (const std::string& bad : {damaged, std::string("sealed:v1:"), std::string("sealed:v1:!!!!"), kToken}) {
    EXPECT_EQ(open_sealed(bad, key), std::nullopt) << bad;
  }
  EXPECT_FALSE(is_sealed(kToken));
}

}  // namespace
}  // namespace discord

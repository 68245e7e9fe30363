/*
 * Keeps a 32-byte key in a file and uses it to turn a token into marked Base64 text and back.
 * read_or_create_secret_key comes first and gives the key, seal_token encrypts with it, and
 * open_sealed needs that same key to get the token back. Sealing and opening share the constants
 * below, so the byte layout and the associated data must change in both at once. Key and sealing
 * failures come back as error text, while open_sealed answers a failure with an empty optional.
 */
#include "discord/token_seal.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "base/format.h"
#include "base/private_dirs.h"
#include "text/base64.h"
#include "text/hex.h"
#include "text/random_bytes.h"

namespace discord {
namespace {

constexpr std::string_view kMarker = "sealed:v1:";
// Binds a sealed value to the setting it is kept under.
constexpr std::string_view kAssociated = "discord_bot_token";
// OpenSSL's GCM takes a 12-byte nonce by default, so neither direction sets a length; another size
// here would need one set in both.
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

std::string key_file_failure(const std::filesystem::path& file, std::string_view reason) {
  return ov::format("the secret key {} could not be used: {}", file.string(), reason);
}

// Reads exactly the key's bytes; a file of another size is refused.
ov::Outcome<SecretKey> read_key(const std::filesystem::path& file, int fd) {
  SecretKey key{};
  std::size_t have = 0;
  char extra;
  for (;;) {
    // Once 32 bytes are in, one more is asked for to tell a longer file from an exact one: with 33
    // bytes that read gives 1 and the file is refused, while a file of 5 ends early and the check
    // after the loop refuses it.
    const ssize_t got = have < key.size() ? ::read(fd, key.data() + have, key.size() - have) : ::read(fd, &extra, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::unexpected(key_file_failure(file, std::strerror(errno)));
    if (got == 0) break;
    if (have == key.size()) return std::unexpected(key_file_failure(file, "it is not a key of 32 bytes"));
    have += static_cast<std::size_t>(got);
  }
  if (have != key.size()) return std::unexpected(key_file_failure(file, "it is not a key of 32 bytes"));
  return key;
}

ov::Outcome<SecretKey> read_key_file(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::unexpected(key_file_failure(file, std::strerror(errno)));
  auto key = read_key(file, fd);
  ::close(fd);
  return key;
}

bool write_all(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// A new key is written whole to a file of its own and then linked in under
// the key's name, which fails when another writer was first: a reader never
// sees a half-written key, and a key once made is never replaced.
ov::Outcome<void> make_key_file(const std::filesystem::path& file) {
  auto key = text::random_bytes(32);
  if (!key) return std::unexpected(key_file_failure(file, key.error()));
  auto suffix = text::random_bytes(8);
  if (!suffix) return std::unexpected(key_file_failure(file, suffix.error()));
  // Beside the key file, because a hard link cannot cross file systems.
  const std::filesystem::path temporary = file.string() + "." + text::hex_encode(*suffix) + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::unexpected(key_file_failure(file, std::strerror(errno)));
  // The bytes are flushed before the link, so that the key's name does not appear for contents a
  // crash could still lose.
  const bool written = write_all(fd, key->data(), key->size()) && ::fsync(fd) == 0;
  // Saved at once, since close and unlink may overwrite errno.
  const int write_error = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temporary.c_str());
    return std::unexpected(key_file_failure(file, std::strerror(write_error)));
  }
  const int linked = ::link(temporary.c_str(), file.c_str());
  const int link_error = errno;
  ::unlink(temporary.c_str());
  // EEXIST counts as success: another writer's key stands, and this one is dropped with its
  // temporary file.
  if (linked != 0 && link_error != EEXIST) return std::unexpected(key_file_failure(file, std::strerror(link_error)));
  return {};
}

}  // namespace

ov::Outcome<SecretKey> read_or_create_secret_key(const std::filesystem::path& key_file) {
  if (::access(key_file.c_str(), F_OK) != 0) {
    if (errno != ENOENT) return std::unexpected(key_file_failure(key_file, std::strerror(errno)));
    if (auto made = ov::create_private_dirs(key_file.parent_path()); !made) {
      return std::unexpected(key_file_failure(key_file, made.error().text()));
    }
    if (auto made = make_key_file(key_file); !made) return std::unexpected(std::move(made.error()));
  }
  // Read back even after making one, because the key in the file may be another writer's and not
  // the one generated here.
  return read_key_file(key_file);
}

bool is_sealed(std::string_view stored) { return stored.starts_with(kMarker); }

ov::Outcome<std::string> seal_token(std::string_view token, const SecretKey& key) {
  auto nonce = text::random_bytes(kNonceBytes);
  if (!nonce) return std::unexpected("the random source failed: " + nonce.error());
  // GCM adds no padding, so a 62-byte token gives 12 + 62 + 16 = 90 bytes.
  std::string sealed(kNonceBytes + token.size() + kTagBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  std::memcpy(out, nonce->data(), kNonceBytes);
  Cipher ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  // Order matters: key and nonce, associated data (null output), token, final step, then the tag,
  // which exists only after the final step. `length` is 17 after the associated data and is
  // overwritten with the token's size before it serves as an offset.
  const bool done =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce->data()) == 1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(kAssociated.data()),
                        static_cast<int>(kAssociated.size())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), out + kNonceBytes, &length, reinterpret_cast<const unsigned char*>(token.data()),
                        static_cast<int>(token.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), out + kNonceBytes + length, &length) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out + kNonceBytes + token.size()) == 1;
  if (!done) return std::unexpected("the token could not be sealed");
  return std::string(kMarker) + text::base64_encode(sealed);
}

std::optional<std::string> open_sealed(std::string_view stored, const SecretKey& key) {
  if (!is_sealed(stored)) return std::nullopt;
  auto bytes = text::base64_decode(stored.substr(kMarker.size()));
  // This check keeps the subtraction below from wrapping; exactly 28 bytes is a sealed empty
  // token.
  if (!bytes || bytes->size() < kNonceBytes + kTagBytes) return std::nullopt;
  const auto* in = reinterpret_cast<const unsigned char*>(bytes->data());
  const std::size_t size = bytes->size() - kNonceBytes - kTagBytes;
  // Copied because the OpenSSL control call takes a pointer to non-const data.
  std::vector<unsigned char> tag(in + kNonceBytes + size, in + bytes->size());
  std::string token(size, '\0');
  auto* out = reinterpret_cast<unsigned char*>(token.data());
  Cipher ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  // The update writes clear text before anything is proved; only the final step compares the tag,
  // so the tag must be set before it and the text must not be used unless it returns 1.
  const bool opened =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), in) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(kAssociated.data()),
                        static_cast<int>(kAssociated.size())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), out, &length, in + kNonceBytes, static_cast<int>(size)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), out + length, &length) == 1;
  if (!opened) return std::nullopt;
  return token;
}

}  // namespace discord

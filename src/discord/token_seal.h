// The bot token at rest: sealed with AES-256-GCM under a random key of this
// user, kept in the file "secret.key" of the configuration folder (mode 0600,
// made on first use and never replaced, so tokens sealed before stay
// readable). The stored form is "sealed:v1:" and the Base64 of the 12-byte
// nonce, the cipher text and the 16-byte tag; the setting's key is bound in
// as associated data. A clear token is never written, and no text made here
// holds the token.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace discord {

using SecretKey = std::array<unsigned char, 32>;

// The key in `key_file`, made first when the file is missing. The error
// names the file and the system's reason; a file that is not 32 bytes is
// refused, never replaced.
ov::Outcome<SecretKey> read_or_create_secret_key(const std::filesystem::path& key_file);

// True for a value in the sealed form; any other stored value is a clear token.
bool is_sealed(std::string_view stored);
ov::Outcome<std::string> seal_token(std::string_view token, const SecretKey& key);
// The token, or none when the value cannot be opened with this key (sealed
// under another key, or damaged).
std::optional<std::string> open_sealed(std::string_view stored, const SecretKey& key);

}  // namespace discord

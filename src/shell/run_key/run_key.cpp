/*
 * Hex-encodes 32 random bytes into a key, and compares two keys by gathering the XOR of every byte
 * pair, so equal lengths leave no early exit at a mismatch.
 */
#include "shell/run_key/run_key.h"

#include <cstdlib>

#include "text/hex.h"
#include "text/random_bytes.h"

namespace shell {

bool same_key(std::string_view given, std::string_view run_key) {
  if (given.size() != run_key.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ run_key[i]);
  return difference == 0;
}

std::string new_run_key() {
  auto bytes = text::random_bytes(32);
  if (!bytes) std::abort();  // no randomness: nothing safe to do
  return text::hex_encode(*bytes);
}

}  // namespace shell

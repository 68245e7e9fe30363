#include "shell/serve/request_checks.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <string>

namespace shell {
namespace {

bool our_host(std::string_view host, int port) {
  const std::string suffix = ":" + std::to_string(port);
  return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

}  // namespace

bool same_key(std::string_view given, std::string_view run_key) {
  if (given.size() != run_key.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < given.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ run_key[i]);
  return difference == 0;
}

std::string new_run_key() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) std::abort();  // no randomness: nothing safe to do
  static const char* digits = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    key.push_back(digits[b >> 4]);
    key.push_back(digits[b & 15]);
  }
  return key;
}

bool call_allowed(const CallHeaders& headers, std::string_view run_key, int port) {
  if (!headers.key || !same_key(*headers.key, run_key)) return false;
  if (!headers.host || !our_host(*headers.host, port)) return false;
  if (headers.origin) {
    if (!headers.origin->starts_with("http://") || !our_host(headers.origin->substr(7), port)) return false;
  }
  return true;
}

}  // namespace shell

/*
 * Gathers the key, Host and Origin of a request, then lets the call through only if each passes; a
 * missing key or Host refuses it, a missing Origin does not.
 */
#include "shell/serve/request_checks.h"

#include <string>

#include "shell/run_key/run_key.h"

namespace shell {
namespace {

bool our_host(std::string_view host, int port) {
  // The match is exact and needs the port: for 8080, "localhost:8080" passes but "localhost" does
  // not.
  const std::string suffix = ":" + std::to_string(port);
  return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

}  // namespace

std::optional<CallHeaders> call_headers(const RequestHead& head) {
  const auto hosts = head.values("Host");
  const auto origins = head.values("Origin");
  if (hosts.size() > 1 || origins.size() > 1) return std::nullopt;
  const auto only = [](const std::vector<std::string_view>& values) {
    return values.empty() ? std::nullopt : std::optional(values.front());
  };
  return CallHeaders{head.first("X-Ostravellium-Key"), only(hosts), only(origins)};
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

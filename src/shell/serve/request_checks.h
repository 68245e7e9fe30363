// The checks in front of every call of the loopback shell: the per-run key
// (shell/run_key), the Host header and the Origin header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/serve/http_message.h"

namespace shell {

struct CallHeaders {
  std::optional<std::string_view> key;     // X-Ostravellium-Key
  std::optional<std::string_view> host;    // Host
  std::optional<std::string_view> origin;  // Origin
};

// The checked headers of a request; none when it sends Host or Origin more
// than once, since which of them counts is then anyone's guess.
std::optional<CallHeaders> call_headers(const RequestHead& head);

// True when the call may run: the key equals `run_key` (compared in constant
// time), the Host is "127.0.0.1:<port>" or "localhost:<port>", and an Origin,
// when sent, is "http://" and one of those two.
bool call_allowed(const CallHeaders& headers, std::string_view run_key, int port);

}  // namespace shell

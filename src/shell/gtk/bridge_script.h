// The page's side of the command bridge: the user script that defines
// window.__OSTRAVELLIUM_IPC__(name, args) in the top frame.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The name of the script message handler the calls are posted to.
inline constexpr const char* kBridgeHandler = "ostravellium";

// The script for a run's key (64 hex digits). It defines a fixed,
// non-writable function that posts {key, cmd, args} to the handler and
// answers the handler's promise. The key lives only in the closure: the
// function's own source text does not hold it. `args` travels as JSON text
// made by the page's JSON.stringify (undefined: "{}"), or as an ArrayBuffer
// when the page passes bytes (an ArrayBuffer or a view of one).
std::string bridge_script(std::string_view key);

}  // namespace shell

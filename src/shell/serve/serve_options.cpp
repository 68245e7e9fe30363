/*
 * Turns the command line into a single ServeOptions value without printing or exiting: main serves
 * on its port, or writes its text to stdout and returns 0 for Print, to stderr and returns 2 for
 * Refuse.
 */
#include "shell/serve/serve_options.h"

#include <charconv>

#include "app_config.h"

namespace shell {
namespace {

constexpr std::string_view kUsage = "usage: ostravellium-serve [--port N]\n";

std::string help_text() {
  return "Usage: ostravellium-serve [--port N]\n"
         "Serves " +
         std::string(config::kProductName) +
         " on 127.0.0.1 for a browser on this machine: prints one line, the\n"
         "address to open, and serves until SIGINT or SIGTERM.\n"
         "\n"
         "  --port N   the port to listen on; 0, the default, picks a free one\n"
         "  --help     show this help and exit\n";
}

}  // namespace

ServeOptions read_serve_options(std::span<const std::string_view> arguments) {
  // Help counts only as the sole argument; next to any other, "--help" ends in a refusal.
  if (arguments.size() == 1 && arguments[0] == "--help") return {ServeOptions::Action::Print, 0, help_text()};
  ServeOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    std::string_view value;
    // A trailing "--port" with no value after it falls through to the usage refusal.
    if (argument == "--port" && i + 1 < arguments.size()) {
      value = arguments[++i];
    } else if (argument.starts_with("--port=")) {
      value = argument.substr(7);
    } else {
      return {ServeOptions::Action::Refuse, 0, std::string(kUsage)};
    }
    int port = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
    // The end check refuses trailing characters such as "80x", and from_chars itself fails on
    // empty text or a number too big for int. It does accept a minus sign, hence the test for
    // "-1".
    if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
      return {ServeOptions::Action::Refuse, 0, "ostravellium-serve: not a port: " + std::string(value) + "\n"};
    }
    // When the port is given more than once, the last one wins.
    options.port = port;
  }
  return options;
}

}  // namespace shell

// The headless program's command line: `--port N` (or `--port=N`) and
// `--help`, read before anything is set up.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell {

struct ServeOptions {
  enum class Action {
    Serve,   // serve on `port` (0: a free one)
    Print,   // `text` to standard output, exit 0
    Refuse,  // `text` to standard error, exit 2
  };
  Action action = Action::Serve;
  int port = 0;
  std::string text;
};

// `arguments` are the command line after the program's name.
ServeOptions read_serve_options(std::span<const std::string_view> arguments);

}  // namespace shell

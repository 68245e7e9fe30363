// The desktop program's command line: --version and --help, answered before
// any window or display; without options it opens the window.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell {

struct DesktopOptions {
  enum class Action {
    OpenWindow,  // no options: the window
    Print,       // `text` to standard output, exit 0
    Refuse,      // `text` to standard error, exit 2
  };
  Action action = Action::OpenWindow;
  std::string text;
};

// `arguments` are the command line after the program's name.
DesktopOptions read_desktop_options(std::span<const std::string_view> arguments);

}  // namespace shell

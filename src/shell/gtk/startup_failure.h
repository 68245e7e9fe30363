// A start-up failure of the desktop program, where the person who started it
// sees it: the message goes to standard error as in every shell, and is then
// shown in a message dialog until it is closed. The program ends with exit
// status 101 either way.
#pragma once

#include <string>

namespace shell {

// Needs GTK with its display opened. The program's windows are hidden first:
// a window whose page can never be served is no use behind the message.
[[noreturn]] void stop_with_dialog(const std::string& message);

}  // namespace shell

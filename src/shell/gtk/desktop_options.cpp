/*
 * Turns the arguments into a decision and the text that goes with it, without printing or exiting,
 * so the caller picks the stream and the exit status. No arguments give the default action with
 * empty text, a lone --version or --help gives its text, and the rest is refused.
 */
#include "shell/gtk/desktop_options.h"

#include "app_config.h"

namespace shell {
namespace {

constexpr std::string_view kProgram = "ostravellium";

std::string version_text() {
  return std::string(kProgram) + " (" + std::string(config::kProductName) + ") " + std::string(config::kVersion) + "\n";
}

std::string help_text() {
  return "Usage: " + std::string(kProgram) +
         " [OPTION]\n"
         "Opens the " +
         std::string(config::kProductName) +
         " window: notes, tasks, journals and books kept on this computer.\n"
         "When the program is already running, its window comes to the front.\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n";
}

}  // namespace

DesktopOptions read_desktop_options(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return {};
  if (arguments.size() == 1 && arguments[0] == "--version") return {DesktopOptions::Action::Print, version_text()};
  if (arguments.size() == 1 && arguments[0] == "--help") return {DesktopOptions::Action::Print, help_text()};
  // One option, alone: the first argument that is not one, or the second
  // of two options, is refused by name.
  std::string_view unexpected = arguments.size() > 1 ? arguments[1] : arguments[0];
  // Replaces the preset at the first argument that is no option: `x --help` presets --help but
  // names x. With `--version --help` nothing matches, so the preset second argument, --help, is
  // named.
  for (const std::string_view argument : arguments) {
    if (argument != "--version" && argument != "--help") {
      unexpected = argument;
      break;
    }
  }
  return {DesktopOptions::Action::Refuse, std::string(kProgram) + ": unexpected argument '" + std::string(unexpected) +
                                              "'\nTry '" + std::string(kProgram) + " --help' for more information.\n"};
}

}  // namespace shell

// The application configuration: the fixed description of the program that
// the shells are built from. Every value is a constant of the program.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace config {

inline constexpr std::string_view kProductName = "Ostravellium Pro";
// The version comes from the build (the project's one version number).
#define OSTRAVELLIUM_TEXT(x) #x
#define OSTRAVELLIUM_VERSION_TEXT(a, b, c) OSTRAVELLIUM_TEXT(a) "." OSTRAVELLIUM_TEXT(b) "." OSTRAVELLIUM_TEXT(c)
inline constexpr std::string_view kVersion =
    OSTRAVELLIUM_VERSION_TEXT(OSTRAVELLIUM_VERSION_MAJOR, OSTRAVELLIUM_VERSION_MINOR, OSTRAVELLIUM_VERSION_PATCH);
inline constexpr std::string_view kIdentifier = "com.ostravellium.pro";
inline constexpr std::string_view kPackageName = "ostravellium-pro";
inline constexpr std::string_view kDescription = "Ostravellium Pro - Desktop knowledge management";
// What the program does, in the words of a menu's tooltip (the desktop
// entry's Comment): its name is shown beside it already.
inline constexpr std::string_view kComment = "Keep linked notes, tasks, journals and books on your computer";
inline constexpr std::string_view kAuthors = "The Ostravellium Pro developers";

struct SemanticVersion {
  unsigned major;
  unsigned minor;
  unsigned patch;
};
inline constexpr SemanticVersion kVersionParts{OSTRAVELLIUM_VERSION_MAJOR, OSTRAVELLIUM_VERSION_MINOR,
                                                OSTRAVELLIUM_VERSION_PATCH};

// The one window. Sizes are logical pixels.
struct WindowEntry {
  std::string_view label;
  std::string_view page;  // a path inside the embedded files
  std::string_view title;
  double width;
  double height;
  double min_width;
  double min_height;
  bool centered;
};
inline constexpr WindowEntry kMainWindow{"main", "index.html", "Ostravellium Pro", 1400.0, 900.0, 800.0, 600.0, true};

// Which of the shell's own built-in commands the page may call. It is empty:
// the page calls none, and the program's own commands have no list of their
// own, so they always go to the dispatcher.
struct AccessTable {
  std::map<std::string, std::vector<std::string>> allowed;
  std::map<std::string, std::vector<std::string>> denied;
  std::map<std::string, std::vector<std::string>> command_scopes;
  std::vector<std::string> global_scopes;
  bool app_commands_listed = false;
};
const AccessTable& access_table();

// Built-in shell commands are named "plugin:..."; one the access table does not
// allow is refused with "Command {} not allowed by ACL" (with the empty table,
// every one). Other names are the program's own and pass.
std::optional<std::string> acl_refusal(std::string_view command);

// The 16 x 16 window icon: RGBA, rows from the top, 1024 bytes.
inline constexpr int kIconSize = 16;
const std::array<std::uint8_t, kIconSize * kIconSize * 4>& window_icon_rgba();

}  // namespace config

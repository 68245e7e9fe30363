/*
 * Redirects a desktop program's folders to one home through its environment and writes the file
 * naming the download folder.
 */
#include "testing/desktop_home.h"

#include <fstream>

#include "testing/serve_process.h"

namespace testing_support {

std::filesystem::path desktop_download_dir(const std::filesystem::path& home) { return home / "Fetched"; }

std::map<std::string, std::string> desktop_home_environment(const std::filesystem::path& home) {
  // Opening a stream does not create folders, so this one must exist first.
  std::filesystem::create_directories(home / "config");
  // The temporary stream closes with the statement, so the file is complete before the environment
  // is returned. Home /tmp/h gives XDG_DOWNLOAD_DIR="/tmp/h/Fetched".
  std::ofstream(home / "config" / "user-dirs.dirs")
      << "XDG_DOWNLOAD_DIR=\"" << desktop_download_dir(home).string() << "\"\n";
  return {
      {"HOME", home.string()},
      {"XDG_DATA_HOME", (home / "data").string()},
      {"XDG_CONFIG_HOME", (home / "config").string()},
      {"XDG_CACHE_HOME", (home / "cache").string()},
      {"OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD", kAdminPassword},
      {"GDK_BACKEND", "x11"},
      {"WAYLAND_DISPLAY", ""},
  };
}

}  // namespace testing_support

// Test helper: the home of a desktop window that a test runs, all inside a
// folder of the test's: the data, configuration and cache folders, a
// download folder that the user's folders file names, the initial
// administrator password, and X11 rather than Wayland.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// Where the window saves downloads: "Fetched" in `home`.
std::filesystem::path desktop_download_dir(const std::filesystem::path& home);

// Writes the user's folders file under `home` and answers the window's
// environment, name to value; the test adds its own switches to it.
std::map<std::string, std::string> desktop_home_environment(const std::filesystem::path& home);

}  // namespace testing_support

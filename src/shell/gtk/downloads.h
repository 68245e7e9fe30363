// Downloads of the page (object addresses with a file name): saved in the
// user's download folder under a safe name that never replaces a file, and
// the person told the file's name and folder once it is whole.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

namespace shell {

// The XDG download folder (user-dirs.dirs), else ~/Downloads.
std::filesystem::path download_folder();

// What the person is told of a finished download: its name and folder.
std::string saved_download_message(const std::filesystem::path& saved);

// Gives every download started in `context` its destination.
void save_downloads(WebKitWebContext* context);

}  // namespace shell

// Downloads of the page (object addresses with a file name): saved in the
// user's download folder under a safe name that never replaces a file.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

namespace shell {

// The XDG download folder (user-dirs.dirs), else ~/Downloads.
std::filesystem::path download_folder();

// Gives every download started in `context` its destination.
void save_downloads(WebKitWebContext* context);

}  // namespace shell

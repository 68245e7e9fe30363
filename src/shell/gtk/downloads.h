// Downloads of the page (object addresses with a file name): saved in the
// user's download folder under a safe name that never replaces a file, and
// the person told the file's name and folder once it is whole, or, when it
// could not be saved (the folder cannot be made, a write failed), which file
// and why, in an error dialog of the window. The page that offered it is told
// the same, so it never reports a file that was not saved.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

namespace shell {

// The XDG download folder (user-dirs.dirs), else ~/Downloads.
std::filesystem::path download_folder();

// What the person is told of a finished download: its name and folder.
std::string saved_download_message(const std::filesystem::path& saved);

// What the person is told of a download that could not be saved: the file's
// name, the folder it was meant for and the system's reason.
std::string failed_download_message(const std::string& name, const std::filesystem::path& folder,
                                    const std::string& reason);

// Gives every download started in `context` its destination.
void save_downloads(WebKitWebContext* context);

}  // namespace shell

// Where the program keeps its files: the data folder (database, web storage)
// and the configuration folder, both named after the application identifier.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "base/outcome.h"

namespace app {

// $XDG_DATA_HOME/com.ostravellium.pro when XDG_DATA_HOME is set, non-empty
// and absolute; else $HOME/.local/share/com.ostravellium.pro, the home folder
// coming from the password database when HOME is unset. The error is the cause.
ov::Outcome<std::filesystem::path> resolve_data_dir();
// The same for $XDG_CONFIG_HOME, defaulting to ~/.config.
ov::Outcome<std::filesystem::path> resolve_config_dir();

// Creates `dir` with any missing parents; each folder made here gets mode
// 0700. An existing folder is fine. The error is the system's text.
ov::Outcome<void> create_private_dirs(const std::filesystem::path& dir);

}  // namespace app

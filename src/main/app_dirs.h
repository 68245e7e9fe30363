// Where the program keeps its files: the data folder (database, web storage)
// and the configuration folder, both named after the application identifier.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "base/outcome.h"
#include "base/private_dirs.h"

namespace app {

// $XDG_DATA_HOME/com.ostravellium.pro when XDG_DATA_HOME is set, non-empty
// and absolute; else $HOME/.local/share/com.ostravellium.pro, the home folder
// coming from the password database when HOME is unset. The error is the cause.
ov::Outcome<std::filesystem::path> resolve_data_dir();
// The same for $XDG_CONFIG_HOME, defaulting to ~/.config.
ov::Outcome<std::filesystem::path> resolve_config_dir();
// The same for $XDG_CACHE_HOME, defaulting to ~/.cache: what can be made
// again (the desktop window's web cache), kept out of the data folder.
ov::Outcome<std::filesystem::path> resolve_cache_dir();

// Folders made for the program's files are private to the user.
using ov::create_private_dirs;

}  // namespace app

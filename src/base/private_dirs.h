// Folders only this user may enter: each folder made here gets mode 0700.
#pragma once

#include <filesystem>

#include "base/outcome.h"

namespace ov {

// Creates `dir` with any missing parents; an existing folder is fine. The
// error is the system's text and the path it stopped at.
Outcome<void> create_private_dirs(const std::filesystem::path& dir);

}  // namespace ov

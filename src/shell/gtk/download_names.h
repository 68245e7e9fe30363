// Names for downloaded files: the page's suggested name made safe to use as
// one file name, and a file reserved under it that never replaces another.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace shell {

// The last path part of `suggested` (after any "/" or "\"), with control
// characters and the characters other systems forbid in names turned into
// "_", white space and dots trimmed from both ends (no hidden files, no "."
// or ".."), invalid UTF-8 replaced, and cut to at most 200 bytes keeping a
// short extension. Empty afterwards: "download".
std::string sanitise_download_name(std::string_view suggested);

// Creates an empty file for `name` in `folder`, or for "stem (1).ext",
// "stem (2).ext" ... when that name is taken, atomically, so nothing existing
// is ever overwritten. The path made, or the system's error text.
ov::Outcome<std::filesystem::path> reserve_download_file(const std::filesystem::path& folder, const std::string& name);

}  // namespace shell

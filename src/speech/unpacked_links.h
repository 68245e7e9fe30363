// The symbolic links of an unpacked engine, resolved the way the system will
// resolve them once the engine is in place: every step of every target read
// against the unpacked tree, links inside targets followed, so that a link
// reaching out through another link ("b -> ." and "out -> b/b/../..") is
// seen for what it is, whichever order the archive wrote them in.
#pragma once

#include <filesystem>

#include "base/outcome.h"

namespace speech {

// Success when every link under `root` (a folder without links in its own
// path) resolves to a place inside it. The error names the first link that
// does not, by its path relative to `names_from`.
ov::Outcome<void> links_stay_within(const std::filesystem::path& root, const std::filesystem::path& names_from);

}  // namespace speech

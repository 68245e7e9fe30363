// The cleaning of a note's aliases before they are stored (also used for the
// aliases of an imported note's front matter).
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "base/outcome.h"

namespace db {

// At most 32 entries (counted before cleaning). Each is trimmed and loses the
// double quotes, "[[" and "]]" and "#" that wrap it; empty ones and repeats
// (ASCII letters compared without case) are dropped. Answers the kept aliases
// in order, or the sentence that refuses one.
ov::Outcome<std::vector<std::string>> normalize_aliases(const std::vector<std::string>& aliases);

}  // namespace db

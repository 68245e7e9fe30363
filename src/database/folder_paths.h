// Folders as file-system-like paths: the path of a folder ("Work/Projects"),
// the file-safe form of one name, and matching a path against a segment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database/core/connection.h"

namespace db {

// The file-safe names of the folder and its ancestors, root first, joined with
// "/"; at most the 16 nearest levels (so a looping chain gives 16 segments). A
// folder that does not exist gives the empty text, and a parent that no longer
// resolves ends the path there. Runs on the caller's locked connection.
StorageResult<std::string> folder_path(Connection& conn, const std::optional<std::string>& folder_id);

// One name made safe as a file or folder name: the characters " * / : < > ? \ |,
// control characters and the bidirectional controls (U+202A-U+202E,
// U+2066-U+2069) become "-"; white space and full stops are trimmed from both
// ends; nothing left, or full stops alone, gives "Untitled"; at most 80
// characters and 255 bytes, cut on a character boundary. A byte sequence that
// is not UTF-8 comes out as U+FFFD.
std::string sanitize_file_name(std::string_view name);

// A safe name with `suffix` (" (2).md") behind it, the name cut on a character
// boundary and trimmed of white space at its end so that the whole stays
// within the 255 bytes a file name may hold.
std::string file_name_with_suffix(std::string_view safe_name, std::string_view suffix);

// Whether `segment` stands in `path` as a run of whole "/"-separated components.
bool path_has_segment(std::string_view path, std::string_view segment);

}  // namespace db

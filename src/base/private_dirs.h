// Folders only this user may enter: each folder made here gets mode 0700.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace ov {

// Why a folder could not be made: the system's text ("File exists") and the
// folder it stopped at, which may be a parent of the one asked for.
struct DirError {
  std::string reason;
  std::filesystem::path stopped_at;
  // "File exists: /the/folder"
  std::string text() const { return reason + ": " + stopped_at.string(); }
};

// Creates `dir` with any missing parents; an existing folder is fine.
std::expected<void, DirError> create_private_dirs(const std::filesystem::path& dir);

}  // namespace ov

// A command body's failure from a storage error: its fixed phrase followed by
// the error's text ("Failed to create block: " + "FOREIGN KEY constraint failed").
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "database/storage_error.h"

namespace db {

inline std::unexpected<std::string> prefixed_failure(std::string_view prefix, const StorageError& error) {
  return std::unexpected(std::string(prefix) + error.text());
}

}  // namespace db

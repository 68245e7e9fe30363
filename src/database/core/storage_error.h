// The error of every storage operation: the engine's extended result code and
// message, or one of the storage layer's own conditions (code 0).
#pragma once

#include <expected>
#include <string>

namespace db {

struct StorageError {
  int code = 0;
  std::string message;

  const std::string& text() const { return message; }
};

template <class T>
using StorageResult = std::expected<T, StorageError>;

inline std::unexpected<StorageError> storage_failure(std::string message) {
  return std::unexpected(StorageError{0, std::move(message)});
}

}  // namespace db

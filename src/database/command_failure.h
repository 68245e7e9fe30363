// Turning a storage result into a command's answer: a failure becomes the
// command's fixed phrase followed by the storage error's text.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "database/storage_error.h"

namespace db {

inline std::string failure_text(std::string_view prefix, const StorageError& error) {
  std::string text(prefix);
  text.append(error.text());
  return text;
}

template <class T>
std::expected<T, std::string> with_prefix(std::string_view prefix, StorageResult<T> result) {
  if (!result) return std::unexpected(failure_text(prefix, result.error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

}  // namespace db

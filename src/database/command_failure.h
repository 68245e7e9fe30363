// A whole storage result as a command's answer: the value as it is, or the
// command's fixed phrase followed by the storage error's text.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "database/prefixed_failure.h"
#include "database/storage_error.h"

namespace db {

template <class T>
std::expected<T, std::string> with_prefix(std::string_view prefix, StorageResult<T> result) {
  if (!result) return prefixed_failure(prefix, result.error());
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

}  // namespace db

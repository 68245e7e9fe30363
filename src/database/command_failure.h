// A whole storage result as a command's answer: the value as it is, or the
// command's fixed phrase followed by the storage error's text.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/outcome.h"
#include "database/prefixed_failure.h"
#include "database/storage_error.h"

namespace db {

template <class T>
ov::Outcome<T> with_prefix(std::string_view prefix, StorageResult<T> result) {
  if (!result) return prefixed_failure(prefix, result.error());
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// Any message behind a prefix (the bulk operations put theirs in front of
// every message of their own).
template <class T>
ov::Outcome<T> with_prefix(std::string_view prefix, ov::Outcome<T> result) {
  if (!result) return std::unexpected(std::string(prefix) + result.error());
  return result;
}

}  // namespace db

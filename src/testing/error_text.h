// Reading the outcome of an operation in a test: its error text, or its value
// where it must have succeeded.
#pragma once

#include <gtest/gtest.h>

#include <expected>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "database/core/storage_error.h"

namespace testing_support {

// The text of an error, whether a storage error or a command's message.
inline std::string describe(const db::StorageError& error) { return error.message; }
inline std::string describe(const std::string& error) { return error; }

// The error text of a result, or "<succeeded>": safe to compare in any case.
template <class T, class E>
std::string error_of(const std::expected<T, E>& result) {
  return result ? std::string("<succeeded>") : describe(result.error());
}

// The value of a result that must have succeeded; a failure fails the test
// and ends it (the exception is the test framework's to report).
template <class T, class E>
T must(std::expected<T, E> result) {
  if (!result) {
    ADD_FAILURE() << "unexpected failure: " << describe(result.error());
    throw std::runtime_error(describe(result.error()));
  }
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace testing_support

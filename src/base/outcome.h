// The base, by file: `format` (the "{}" formatter whose pattern is checked
// when compiled, with `compile_checks/` the compilations that check it),
// `outcome` (here), `try` (the early returns `OV_TRY` and `OV_CHECK`),
// `siphash` (SipHash with chosen rounds), `batch_worker` (work on the rows a
// statement steps, done on a second thread), `large_text` (room taken for a
// text of hundreds of megabytes) and `private_dirs` (folders only this user
// may enter). Nothing here includes anything of the program's.
//
// The result of an operation whose failure is a message for the user: the
// value, or the whole message text. Command bodies answer with one, and so do
// the operations whose messages are already final.
#pragma once

#include <concepts>
#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ov {

template <class T>
using Outcome = std::expected<T, std::string>;

// The text of a failure: a message as it is; an error of a lower layer (a
// storage error, a reader fault) by its `text()`.
inline const std::string& failure_text(const std::string& message) { return message; }
template <class E>
requires requires(const E& error) {
  { error.text() } -> std::convertible_to<std::string>;
}
std::string failure_text(const E& error) { return error.text(); }

// A failure behind the fixed phrase of the step that met it
// ("Failed to create block: " + "FOREIGN KEY constraint failed").
template <class E>
std::unexpected<std::string> prefixed_failure(std::string_view prefix, const E& error) {
  return std::unexpected(std::string(prefix) + failure_text(error));
}

// A whole result as an outcome: the value as it is, or the failure behind
// the phrase.
template <class T, class E>
Outcome<T> with_prefix(std::string_view prefix, std::expected<T, E> result) {
  if (!result) return prefixed_failure(prefix, result.error());
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

}  // namespace ov

// The result of an operation whose failure is a message for the user: the
// value, or the whole message text. Command bodies answer with one, and so do
// the operations whose messages are already final.
#pragma once

#include <expected>
#include <string>

namespace ov {

template <class T>
using Outcome = std::expected<T, std::string>;

}  // namespace ov

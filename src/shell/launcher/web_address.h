// The checks an address passes before it is handed to the browser: its
// length, the characters it may hold and its scheme.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace shell {

// Passes a plain "http://" or "https://" address of 1 to 2048 bytes without
// control characters, spaces or other white space; otherwise the refusal
// sentence. The tests run in that order and the first that fails answers.
ov::Outcome<void> check_web_address(std::string_view address);

}  // namespace shell

// The standard reason phrases of HTTP statuses ("404 Not Found"): the words
// the client's failures name and the loopback shell's answers carry.
#pragma once

#include <string_view>

namespace net {

// The standard reason phrase of a status ("Not Found"), or "" for a code without one.
std::string_view reason_phrase(int status);

}  // namespace net

// A fixed instant for the clock seams of the tests.
#pragma once

#include <string_view>

#include "text/clock.h"

namespace testing_support {

// The instant an RFC 3339 text names; a text that does not parse fails the test.
text::TimePoint instant(std::string_view rfc3339);

}  // namespace testing_support

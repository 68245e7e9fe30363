// JSON texts written into the tests: read into values, a text that does not
// read failing the test.
#pragma once

#include <string_view>

#include "json/value.h"

namespace testing_support {

// The value of a JSON text; null (and a failure) when it does not read.
json::Value parsed(std::string_view text);

}  // namespace testing_support

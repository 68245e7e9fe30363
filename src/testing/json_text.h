// JSON texts written into the tests: read into values, a text that does not
// read failing the test.
#pragma once

#include <string>
#include <string_view>

#include "json/value.h"

namespace testing_support {

// The value of a JSON text; null (and a failure) when it does not read.
json::Value parsed(std::string_view text);

// `text` as a JSON string, quotes and escapes included: a string literal of
// JavaScript too, for the scripts a test runs in the page.
std::string js_string(std::string_view text);

}  // namespace testing_support

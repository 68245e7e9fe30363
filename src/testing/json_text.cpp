/*
 * Parses JSON for a test; a bad text records a non-fatal failure, and the test continues.
 */
#include "testing/json_text.h"

#include <gtest/gtest.h>

#include "json/reader.h"

namespace testing_support {

json::Value parsed(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value ? *value : json::Value();
}

}  // namespace testing_support

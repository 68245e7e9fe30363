#include "testing/json_text.h"

#include <gtest/gtest.h>

#include "json/reader.h"
#include "json/writer.h"

namespace testing_support {

json::Value parsed(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value ? *value : json::Value();
}

std::string js_string(std::string_view text) {
  std::string out;
  json::write_string(out, text);
  return out;
}

}  // namespace testing_support

// The JSON reader on any bytes: it answers a value or a fault, never more.
// A value it reads is written back and read again to the same value, and
// what it writes is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/reader.h"
#include "json/writer.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto value = json::parse(text);
  if (!value) return 0;
  std::string written = json::to_text(*value);
  if (!text::is_valid_utf8(written)) __builtin_trap();
  auto again = json::parse(written);
  if (!again || !(*again == *value)) __builtin_trap();
  if (json::to_text(*again) != written) __builtin_trap();
  return 0;
}

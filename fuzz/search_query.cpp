// The search line's query syntax on any bytes: it never fails, and every
// filter it reads holds what the query type promises (a property name never
// empty, a property value never empty when present).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "search/search_query.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  search::SearchQuery query = search::parse_search_query(line);
  for (const auto& property : query.properties) {
    if (property.name.empty()) __builtin_trap();
    if (property.value && property.value->empty()) __builtin_trap();
  }
  // The same line reads the same way twice.
  if (!(search::parse_search_query(line) == query)) __builtin_trap();
  return 0;
}

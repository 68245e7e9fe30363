// The wiki-link and mention scanners on any bytes: matches lie inside the
// text in order without overlapping, each capture inside its match, and each
// match has the form its scanner reads.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "database/link_forms.h"

namespace {

void check(std::string_view text, const std::vector<db::LinkMatch>& matches, std::string_view open,
           std::string_view close) {
  std::size_t previous_end = 0;
  for (const auto& match : matches) {
    if (match.begin < previous_end || match.end <= match.begin || match.end > text.size()) __builtin_trap();
    std::string_view whole = text.substr(match.begin, match.end - match.begin);
    if (!whole.starts_with(open) || !whole.ends_with(close)) __builtin_trap();
    const char* capture_begin = match.capture.data();
    if (capture_begin < whole.data() || capture_begin + match.capture.size() > whole.data() + whole.size()) {
      __builtin_trap();
    }
    previous_end = match.end;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text, db::scan_wiki_links(text), "[[", "]]");
  check(text, db::scan_mentions(text), "@[", ")");
  return 0;
}

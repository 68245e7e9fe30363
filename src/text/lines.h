// Cutting a text into lines.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Calls `visit(line)` for each line of `content`: cut at every line feed, a
// carriage return before it dropped, no further line after a final line feed.
template <class Visit>
void each_line(std::string_view content, Visit&& visit) {
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find('\n', start);
    std::string_view line = content.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    visit(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

// `content` with every CR LF line end made a lone line feed; a lone carriage
// return stays.
inline std::string with_line_feeds(std::string_view content) {
  std::string out;
  out.reserve(content.size());
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
    out.push_back(content[i]);
  }
  return out;
}

}  // namespace text

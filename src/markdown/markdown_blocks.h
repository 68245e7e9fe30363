// The line grammar of a Markdown body: each line, by its first characters,
// becomes part of a typed block (paragraphs, quotes and code fences gather
// several lines). Linear in the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace markdown {

// A block read from the text, not yet stored.
struct PendingBlock {
  std::string block_type;
  std::string content;
  json::Value props = json::Object{};

  bool operator==(const PendingBlock&) const = default;
};

// Never fails: every line ends up in some block or is skipped. The text's
// line ends are line feeds (a carriage return left in it is white space).
std::vector<PendingBlock> parse_markdown_blocks(std::string_view body);

}  // namespace markdown

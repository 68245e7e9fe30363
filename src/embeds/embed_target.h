// The embed target "Title#Anchor|display": which note an embed shows, and
// which heading's section of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/note_records.h"

namespace embeds {

struct EmbedTarget {
  std::string title;                  // trimmed, never empty
  std::optional<std::string> anchor;  // a heading's text; leading "^" dropped
};

// The display text from the first "|" on plays no part; the title is what
// stands before the first "#", trimmed; the anchor what follows it, trimmed,
// without its leading carets and trimmed again (none when nothing is left).
// None when the target has no title.
std::optional<EmbedTarget> parse_embed_target(std::string_view target);

struct OutlineEntry {
  std::uint8_t level = 0;  // 1 to 3 for "heading1" to "heading3", else 0
  std::string_view text;   // the block's content
};

std::vector<OutlineEntry> block_outline_entries(const std::vector<db::Block>& blocks);

// [start, end) of the section of the first heading whose text, trimmed and
// lower-cased, equals the anchor's: up to the next heading of the same or a
// higher rank. None when no heading matches.
std::optional<std::pair<std::size_t, std::size_t>> select_heading_section(const std::vector<OutlineEntry>& entries,
                                                                          std::string_view anchor);

}  // namespace embeds

/*
 * Splits an embed target into title and anchor, and finds an anchor's section in a list of blocks.
 * The steps chain: block_outline_entries gives one entry per block, in the same order, so the
 * indexes that select_heading_section returns also hold for the blocks.
 */
#include "embeds/embed_target.h"

#include "text/lower_case.h"
#include "text/whitespace.h"

namespace embeds {

std::optional<EmbedTarget> parse_embed_target(std::string_view target) {
  std::string_view rest = text::trim(target);
  if (rest.empty()) return std::nullopt;
  // Without a "|", find gives npos and substr keeps everything. " Plan # ^^ Goals | x" becomes
  // "Plan # ^^ Goals", then title "Plan" and anchor "Goals".
  rest = text::trim(rest.substr(0, rest.find('|')));
  const std::size_t hash = rest.find('#');
  const std::string_view title = text::trim(rest.substr(0, hash));
  if (title.empty()) return std::nullopt;
  EmbedTarget parsed{std::string(title), std::nullopt};
  if (hash != std::string_view::npos) {
    std::string_view anchor = text::trim(rest.substr(hash + 1));
    while (anchor.starts_with('^')) anchor.remove_prefix(1);
    anchor = text::trim(anchor);
    if (!anchor.empty()) parsed.anchor = std::string(anchor);
  }
  return parsed;
}

// The entries view the blocks' contents, so the blocks must outlive them unchanged.
std::vector<OutlineEntry> block_outline_entries(const std::vector<db::Block>& blocks) {
  std::vector<OutlineEntry> entries;
  entries.reserve(blocks.size());
  for (const db::Block& block : blocks) {
    std::uint8_t level = 0;
    if (block.block_type == "heading1") level = 1;
    if (block.block_type == "heading2") level = 2;
    if (block.block_type == "heading3") level = 3;
    entries.push_back({level, block.content});
  }
  return entries;
}

std::optional<std::pair<std::size_t, std::size_t>> select_heading_section(const std::vector<OutlineEntry>& entries,
                                                                          std::string_view anchor) {
  const std::string key = text::lower_case(text::trim(anchor));
  std::size_t start = 0;
  for (; start < entries.size(); ++start) {
    const OutlineEntry& entry = entries[start];
    if (entry.level != 0 && text::lower_case(text::trim(entry.text)) == key) break;
  }
  if (start == entries.size()) return std::nullopt;
  const std::uint8_t level = entries[start].level;
  // Levels 2, 0, 3, 0, 2 with the match at 0 give [0, 4): plain blocks and deeper headings belong
  // to the section, and the next level 2 ends it.
  std::size_t end = start + 1;
  while (end < entries.size() && (entries[end].level == 0 || entries[end].level > level)) ++end;
  return std::pair{start, end};
}

}  // namespace embeds

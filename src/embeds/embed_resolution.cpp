/*
 * Turns a target into blocks by parsing it, finding the note, loading its blocks and cutting out a
 * heading's section; the answer can then be written as JSON. It starts as missing and is filled in
 * step by step, so an early return reports how far it got, while storage errors leave through
 * OV_TRY instead.
 */
#include "embeds/embed_resolution.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "base/try.h"
#include "embeds/embed_target.h"
#include "json/list_writer.h"
#include "json/writer.h"

namespace embeds {
namespace {

constexpr std::size_t kMaxEmbeddedBlocks = 100;

}  // namespace

db::StorageResult<EmbedResolution> resolve_embed_target(db::Database& database, std::string_view target) {
  EmbedResolution answer{std::string(target), std::string(target), std::nullopt, std::nullopt, {}, true};
  const auto parsed = parse_embed_target(target);
  if (!parsed) return answer;
  answer.title = parsed->title;
  answer.heading = parsed->anchor;

  OV_TRY(const auto found, database.find_document_by_title_or_alias(parsed->title));
  if (!found) return answer;
  OV_TRY(const auto note, database.get_document(*found));
  if (!note) return answer;
  answer.title = note->title;
  answer.document_id = note->id;

  OV_TRY(auto blocks, database.load_blocks(note->id));
  std::size_t start = 0;
  std::size_t end = blocks.size();
  if (parsed->anchor) {
    const auto section = select_heading_section(block_outline_entries(blocks), *parsed->anchor);
    // The note was found but not the heading, so document_id is set while missing stays true.
    if (!section) return answer;
    std::tie(start, end) = *section;
  }
  // True only for a note without blocks, as a section holds at least its heading.
  if (start == end) return answer;
  // A section [5, 240) is cut to [5, 105).
  end = std::min(end, start + kMaxEmbeddedBlocks);
  // The blocks are moved out only now, because the outline entries were views into their contents.
  answer.blocks.assign(std::make_move_iterator(blocks.begin() + static_cast<std::ptrdiff_t>(start)),
                       std::make_move_iterator(blocks.begin() + static_cast<std::ptrdiff_t>(end)));
  answer.missing = false;
  return answer;
}

void write_json(std::string& out, const EmbedResolution& r) {
  json::ObjectWriter w(out);
  w.field("target", r.target).field("title", r.title).field("document_id", r.document_id).field("heading", r.heading);
  json::write_list(w.key("blocks"), r.blocks, [](std::string& o, const db::Block& b) { db::write_json(o, b); });
  w.field("missing", r.missing).end();
}

}  // namespace embeds

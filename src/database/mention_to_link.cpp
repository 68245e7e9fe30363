// Mention to link: the first plain mention of the target's title in the
// source note becomes the target's wiki link. A block that holds the wiki
// link already is never changed, and an occurrence of the title inside an
// existing wiki link or mention ("[[Alphabet]]", "@[Alpha](doc:…)") is not a
// plain mention: rewriting it would break that link. Brackets typed right
// around the mention ("[Alpha]", "[[Alpha") become the new link's own: a "["
// left before "[[" would make the link's name begin with "[".
#include <algorithm>

#include "base/try.h"
#include "database/database.h"
#include "database/link_forms.h"
#include "database/match_snippet.h"
#include "database/note_titles.h"
#include "text/utf8.h"

namespace db {
namespace {

struct MentionBlock {
  std::string id;
  std::string content;
};

StorageResult<MentionBlock> map_mention_block(const Row& row) {
  MentionBlock b;
  OV_TRY(b.id, row.text(0));
  OV_TRY(b.content, row.text(1));
  return b;
}

// The byte range of the first occurrence of `title` (character rule) that
// overlaps no wiki link or mention of `content`; none when every one does.
std::optional<std::pair<std::size_t, std::size_t>> first_plain_mention(std::string_view content,
                                                                       std::string_view title) {
  std::vector<LinkMatch> links = scan_wiki_links(content);
  std::ranges::copy(scan_mentions(content), std::back_inserter(links));
  const std::size_t title_chars = text::count_scalars(title);
  for (auto at = find_ignoring_case(content, title); at; at = find_ignoring_case(content, title, *at + 1)) {
    const std::size_t begin = text::scalar_offset(content, *at);
    const std::size_t end = begin + text::scalar_offset(content.substr(begin), title_chars);
    const bool inside_link =
        std::ranges::any_of(links, [&](const LinkMatch& link) { return begin < link.end && end > link.begin; });
    if (!inside_link) return std::pair{begin, end};
  }
  return std::nullopt;
}

// The mention's byte range widened over the run of "[" right before it and
// as many "]" (at most) right after it.
std::pair<std::size_t, std::size_t> with_brackets(std::string_view content, std::pair<std::size_t, std::size_t> span) {
  auto [begin, end] = span;
  std::size_t opened = 0;
  while (begin > 0 && content[begin - 1] == '[') {
    --begin;
    ++opened;
  }
  while (opened > 0 && end < content.size() && content[end] == ']') {
    ++end;
    --opened;
  }
  return {begin, end};
}

}  // namespace

StorageResult<bool> Database::convert_mention_to_link(std::string_view source_id, std::string_view target_id) {
  return locked([&](Connection& conn) -> StorageResult<bool> {
    OV_TRY(const LinkTitle title, read_link_title(conn, target_id));
    if (title.link.empty()) return false;
    OV_TRY(const auto blocks, conn.query("SELECT id, content FROM blocks WHERE document_id = ?1 "
                                         "AND contains_folded(content, ?2) AND instr(content, ?3) = 0 "
                                         "ORDER BY position, rowid",
                                         {source_id, title.link, title.wiki}, map_mention_block));
    for (const MentionBlock& block : blocks) {
      const auto mention = first_plain_mention(block.content, title.link);
      if (!mention) continue;
      const auto span = with_brackets(block.content, *mention);
      std::string changed = block.content.substr(0, span.first);
      changed += title.wiki;
      changed += std::string_view(block.content).substr(span.second);
      OV_CHECK(conn.run("UPDATE blocks SET content = ?2 WHERE id = ?1", {block.id, changed}));
      return true;
    }
    return false;
  });
}

}  // namespace db

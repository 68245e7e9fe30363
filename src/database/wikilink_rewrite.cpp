// Rename upkeep: the wiki links that spelled a note's old title, exactly as
// written, are made to spell the new one. Only block text changes: no note's
// `updated_at`, versions or writing activity are touched.
#include "database/wikilink_rewrite.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "base/try.h"
#include "database/links.h"
#include "text/whitespace.h"

namespace db {
namespace {

// A block whose text holds the old link, with the note it belongs to, so that the changed notes
// can be reported without another query.
struct MatchingBlock {
  std::string id;
  std::string document_id;
  std::string content;
};

StorageResult<MatchingBlock> map_matching_block(const Row& row) {
  MatchingBlock b;
  OV_TRY(b.id, row.text(0));
  OV_TRY(b.document_id, row.text(1));
  OV_TRY(b.content, row.text(2));
  return b;
}

// Every non-overlapping occurrence, left to right.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  // The search goes on after the matched text, and the replacement is never searched, so a new
  // name containing the old pattern cannot cause a loop. `from` must not be empty, as an empty
  // text is found at every place; the callers' patterns hold at least the brackets.
  std::size_t at = 0;
  while (true) {
    const std::size_t hit = text.find(from, at);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(at, hit - at));
    out.append(to);
    at = hit + from.size();
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

StorageResult<std::vector<std::string>> rewrite_wikilinks_in_transaction(Connection& conn, std::string_view old_title,
                                                                         std::string_view new_title) {
  const std::string_view old_name = text::trim(old_title);
  const std::string_view new_name = text::trim(new_title);
  // An empty old name would otherwise turn every "[[]]" into a link. The comparison is exact, so
  // "plan" to "Plan" is still a rewrite.
  if (old_name.empty() || old_name == new_name) return std::vector<std::string>{};
  const std::string old_pattern = "[[" + std::string(old_name) + "]]";
  const std::string new_pattern = "[[" + std::string(new_name) + "]]";

  // instr compares exactly and knows no wildcards, so a "%" or "_" in a title is plain text. It
  // finds just the rows in which replace_all will change something.
  OV_TRY(const auto blocks, conn.query("SELECT id, document_id, content FROM blocks WHERE instr(content, ?1) > 0",
                                       {old_pattern}, map_matching_block));
  std::vector<std::string> changed;
  // The views point into the strings of `blocks`, which therefore must stay alive and unchanged
  // while this set is used.
  std::unordered_set<std::string_view> seen;
  for (const MatchingBlock& block : blocks) {
    const std::string content = replace_all(block.content, old_pattern, new_pattern);
    OV_CHECK(conn.run("UPDATE blocks SET content = ?2 WHERE id = ?1", {block.id, content}));
    if (seen.insert(block.document_id).second) changed.push_back(block.document_id);
  }
  return changed;
}

StorageResult<std::vector<std::string>> Database::rewrite_wikilinks(std::string_view old_title,
                                                                    std::string_view new_title) {
  return locked([&](Connection& conn) -> StorageResult<std::vector<std::string>> {
    // One commit for all the blocks, rather than one (and a sync) each.
    OV_TRY(auto transaction, Transaction::begin_immediate(conn));
    // A failure returns here before the commit. The links are not rebuilt on this path;
    // rewrite_wikilinks_and_relink does that.
    OV_TRY(auto changed, rewrite_wikilinks_in_transaction(conn, old_title, new_title));
    OV_CHECK(transaction.commit());
    return changed;
  });
}

ov::Outcome<void> rewrite_wikilinks_and_relink(Connection& conn, std::string_view old_title, std::string_view new_title,
                                               std::string_view failed) {
  auto changed = rewrite_wikilinks_in_transaction(conn, old_title, new_title);
  if (!changed) return ov::prefixed_failure(failed, changed.error());
  // Runs after all block texts are rewritten, once per note. An error from here is passed on
  // without the `failed` prefix.
  for (const std::string& id : *changed) OV_CHECK(rebuild_links_in_transaction(conn, id));
  return {};
}

}  // namespace db

#include "database/link_keys.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "base/try.h"
#include "database/links.h"
#include "database/note_titles.h"
#include "text/case.h"

namespace db {
namespace {

constexpr std::string_view kResolveFailed = "Failed to resolve wikilink: ";

}  // namespace

StorageResult<void> write_wiki_link_keys(Connection& conn, std::string_view source_id,
                                         const std::unordered_map<std::string, std::optional<std::string>>& resolved) {
  // The key is the name under the lookup's lower(), which folds A-Z only;
  // names that differ in letter case alone share a key and resolve alike.
  std::map<std::string, std::optional<std::string>> wanted;
  for (const auto& [name, target] : resolved) wanted.emplace(text::ascii_lower(name), target);

  struct Stored {
    std::string key;
    std::optional<std::string> target;
  };
  OV_TRY(const auto stored,
         conn.query("SELECT link_key, target_document_id FROM wiki_link_keys WHERE source_document_id = ?1",
                    {source_id}, [](const Row& row) -> StorageResult<Stored> {
                      Stored s;
                      OV_TRY(s.key, row.text(0));
                      OV_TRY(s.target, row.optional_text(1));
                      return s;
                    }));
  for (const Stored& row : stored) {
    const auto found = wanted.find(row.key);
    if (found == wanted.end()) {
      OV_CHECK(
          conn.run("DELETE FROM wiki_link_keys WHERE source_document_id = ?1 AND link_key = ?2", {source_id, row.key}));
    } else if (found->second != row.target) {
      OV_CHECK(
          conn.run("UPDATE wiki_link_keys SET target_document_id = ?3 WHERE source_document_id = ?1 AND link_key = ?2",
                   {source_id, row.key, param(found->second)}));
    }
    if (found != wanted.end()) wanted.erase(found);
  }
  for (const auto& [key, target] : wanted) {
    OV_CHECK(
        conn.run("INSERT INTO wiki_link_keys (source_document_id, link_key, target_document_id) VALUES (?1, ?2, ?3)",
                 {source_id, key, param(target)}));
  }
  return {};
}

StorageResult<std::vector<std::string>> answer_keys_on(Connection& conn, std::span<const std::string> ids) {
  std::vector<std::string> keys;
  const auto text = [](const Row& row) { return row.text(0); };
  for (const std::string& id : ids) {
    // Two reads whose texts are put in order and their repeats dropped here,
    // as a UNION would: a UNION keeps every text in a table of its own to
    // find the repeats, which holds a long title twice more.
    OV_TRY(auto own, conn.query("SELECT lower(title) FROM documents WHERE id = ?1", {id}, text));
    OV_TRY(auto aliases, conn.query("SELECT alias_key FROM document_alias_keys WHERE document_id = ?1", {id}, text));
    own.insert(own.end(), std::make_move_iterator(aliases.begin()), std::make_move_iterator(aliases.end()));
    std::ranges::sort(own);
    own.erase(std::ranges::unique(own).begin(), own.end());
    keys.insert(keys.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  }
  return keys;
}

StorageResult<std::vector<std::string>> answer_keys(Database& database, std::span<const std::string> ids) {
  return database.locked([&](Connection& conn) { return answer_keys_on(conn, ids); });
}

ov::Outcome<void> relink_notes_naming_in_transaction(Connection& conn, std::span<const std::string> ids,
                                                     const std::vector<std::string>& before) {
  auto now = answer_keys_on(conn, ids);
  if (!now) return ov::prefixed_failure(kResolveFailed, now.error());
  std::vector<std::string> keys = before;
  keys.insert(keys.end(), std::make_move_iterator(now->begin()), std::make_move_iterator(now->end()));
  std::ranges::sort(keys);
  keys.erase(std::ranges::unique(keys).begin(), keys.end());

  // Per text, one lookup and one range of the key index: the notes whose
  // link was built to another note than the one that answers now. They are
  // all found before any is rebuilt, as a rebuild rewrites the rows read.
  std::vector<std::string> stale;
  std::unordered_set<std::string> seen;
  for (const std::string& key : keys) {
    auto answer = find_note_answering(conn, key);
    if (!answer) return ov::prefixed_failure(kResolveFailed, answer.error());
    auto listed = conn.each_row(
        "SELECT source_document_id FROM wiki_link_keys WHERE link_key = ?1 AND target_document_id IS NOT ?2",
        {key, param(*answer)}, [&](const Row& row) -> StorageResult<void> {
          OV_TRY(std::string source, row.text(0));
          if (seen.insert(source).second) stale.push_back(std::move(source));
          return {};
        });
    if (!listed) return ov::prefixed_failure(kResolveFailed, listed.error());
  }
  for (const std::string& source : stale) OV_CHECK(rebuild_links_in_transaction(conn, source));
  return {};
}

ov::Outcome<void> relink_notes_naming(Database& database, std::span<const std::string> ids,
                                      const std::vector<std::string>& before) {
  return database.locked([&](Connection& conn) -> ov::Outcome<void> {
    auto transaction = Transaction::begin_immediate(conn);
    if (!transaction) return ov::prefixed_failure(kResolveFailed, transaction.error());
    OV_CHECK(relink_notes_naming_in_transaction(conn, ids, before));
    if (auto committed = transaction->commit(); !committed)
      return ov::prefixed_failure(kResolveFailed, committed.error());
    return {};
  });
}

}  // namespace db

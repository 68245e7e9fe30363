#include "database/links.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/outcome.h"
#include "base/try.h"
#include "database/link_forms.h"
#include "database/link_keys.h"
#include "database/note_titles.h"
#include "text/clock.h"
#include "text/uuid.h"
#include "text/whitespace.h"

namespace db {
namespace {

constexpr std::string_view kLoadFailed = "Failed to load blocks for links: ";
constexpr std::string_view kClearFailed = "Failed to clear document links: ";
constexpr std::string_view kMentionFailed = "Failed to create document link: ";
constexpr std::string_view kResolveFailed = "Failed to resolve wikilink: ";
constexpr std::string_view kWikiFailed = "Failed to create wikilink: ";

struct Target {
  std::string id;
  bool from_mention = false;  // a mention still needs its note to be stored
};

StorageResult<bool> is_stored_document(Connection& conn, std::string_view id) {
  auto found =
      conn.query_optional("SELECT 1 FROM documents WHERE id = ?1", {id}, [](const Row& row) { return row.int64(0); });
  if (!found) return std::unexpected(found.error());
  return found->has_value();
}

}  // namespace

StorageResult<void> insert_link(Connection& conn, std::string_view source_id, std::string_view target_id) {
  if (source_id == target_id) return {};
  const std::string id = text::new_uuid();
  const std::string now = text::now_rfc3339();
  return conn.run(
      "INSERT INTO links (id, source_document_id, target_document_id, created_at) SELECT ?1, ?2, ?3, ?4 "
      "WHERE NOT EXISTS (SELECT 1 FROM links WHERE source_document_id = ?2 AND target_document_id = ?3)",
      {id, source_id, target_id, now});
}

StorageResult<void> clear_links_from(Connection& conn, std::string_view source_id) {
  return conn.run("DELETE FROM links WHERE source_document_id = ?1", {source_id});
}

StorageResult<void> Database::add_link(std::string_view source_id, std::string_view target_id) {
  return locked([&](Connection& conn) { return insert_link(conn, source_id, target_id); });
}

StorageResult<void> Database::delete_links_from(std::string_view source_id) {
  return locked([&](Connection& conn) { return clear_links_from(conn, source_id); });
}

namespace {

// What a note's text gives: its targets in order of first occurrence, and
// each distinct wiki-link name with the note it resolved to (none when no
// live note answers to it).
struct LinkPlan {
  std::vector<Target> targets;
  std::unordered_map<std::string, std::optional<std::string>> resolved;
};

ov::Outcome<LinkPlan> plan_links(Connection& conn, std::string_view document_id) {
  // Every block is read (a row that cannot be fails the load) before any
  // name is resolved, each scanned where it lies in its row: a long block is
  // never copied out to be looked at. What the scan found is kept in order,
  // each block's mentions before its wiki links.
  struct Found {
    bool from_mention;
    std::string capture;
  };
  std::vector<Found> found;
  const auto read = visit_document_blocks(conn, document_id, [&](const BlockView& block) -> StorageResult<void> {
    for (const LinkMatch& mention : scan_mentions(block.content)) found.push_back({true, std::string(mention.capture)});
    for (const LinkMatch& wiki : scan_wiki_links(block.content)) found.push_back({false, std::string(wiki.capture)});
    return {};
  });
  if (!read) return ov::prefixed_failure(kLoadFailed, read.error());

  // Each distinct wiki-link name is resolved once.
  LinkPlan plan;
  std::unordered_set<std::string> seen;
  auto add_target = [&](std::string id, bool from_mention) {
    if (id == document_id || seen.contains(id)) return;
    seen.insert(id);
    plan.targets.push_back({std::move(id), from_mention});
  };
  for (const Found& item : found) {
    if (item.from_mention) {
      const std::string_view id = text::trim(item.capture);
      if (!id.empty()) add_target(std::string(id), true);
      continue;
    }
    std::string name(text::trim(item.capture));
    auto known = plan.resolved.find(name);
    if (known == plan.resolved.end()) {
      auto answering = find_note_answering(conn, name);
      if (!answering) return ov::prefixed_failure(kResolveFailed, answering.error());
      known = plan.resolved.emplace(std::move(name), std::move(*answering)).first;
    }
    if (known->second) add_target(*known->second, false);
  }
  return plan;
}

// Replaces the note's link rows and wiki-link keys by the plan's, inside the
// caller's transaction.
ov::Outcome<void> write_links(Connection& conn, std::string_view document_id, const LinkPlan& plan) {
  if (auto cleared = clear_links_from(conn, document_id); !cleared)
    return ov::prefixed_failure(kClearFailed, cleared.error());
  for (const Target& target : plan.targets) {
    const std::string_view prefix = target.from_mention ? kMentionFailed : kWikiFailed;
    if (target.from_mention) {
      // A mention may name a note that was deleted for good or never
      // existed: it makes no row.
      auto stored = is_stored_document(conn, target.id);
      if (!stored) return ov::prefixed_failure(prefix, stored.error());
      if (!*stored) continue;
    }
    if (auto inserted = insert_link(conn, document_id, target.id); !inserted)
      return ov::prefixed_failure(prefix, inserted.error());
  }
  if (auto kept = write_wiki_link_keys(conn, document_id, plan.resolved); !kept) {
    return ov::prefixed_failure(kWikiFailed, kept.error());
  }
  return {};
}

}  // namespace

ov::Outcome<void> rebuild_links_in_transaction(Connection& conn, std::string_view document_id) {
  OV_TRY(const LinkPlan plan, plan_links(conn, document_id));
  return write_links(conn, document_id, plan);
}

ov::Outcome<void> rebuild_document_links(Database& database, std::string_view document_id) {
  return database.locked([&](Connection& conn) -> ov::Outcome<void> {
    OV_TRY(const LinkPlan plan, plan_links(conn, document_id));
    auto transaction = Transaction::begin_immediate(conn);
    if (!transaction) return ov::prefixed_failure(kClearFailed, transaction.error());
    OV_CHECK(write_links(conn, document_id, plan));
    if (auto committed = transaction->commit(); !committed)
      return ov::prefixed_failure(kClearFailed, committed.error());
    return {};
  });
}

}  // namespace db

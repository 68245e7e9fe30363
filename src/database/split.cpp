// Splitting a note: the chosen block and every block after it move to a new
// note, and the split note may keep a wiki link to it.
#include <algorithm>

#include "base/format.h"
#include "base/outcome.h"
#include "base/try.h"
#include "database/database.h"
#include "database/rewrite_steps.h"
#include "database/version_records.h"
#include "database/versions.h"
#include "text/clock.h"
#include "text/uuid.h"
#include "text/whitespace.h"

namespace db {
namespace {

// The candidates "<base>", "<base> (2)" .. "<base> (49)".
constexpr int kLastNumberedTitle = 49;

// True when a live note other than `source_id` has the title, compared with
// the engine's lower() on both sides (ASCII letters fold).
StorageResult<bool> title_taken(Connection& conn, std::string_view title, std::string_view source_id) {
  // EXISTS always answers with one row, 0 or 1, so query_one has a row to read even when no title
  // matches.
  return conn.query_one(
      "SELECT EXISTS (SELECT 1 FROM documents WHERE deleted_at IS NULL AND lower(title) = lower(?1) AND id <> ?2)",
      {title, source_id}, [](const Row& row) { return row.flag(0); });
}

// The first free candidate; when all are taken, the base, "-" and a new id.
StorageResult<std::string> free_title(Connection& conn, std::string_view title, std::string_view source_id) {
  std::string base(text::trim(title));
  // Reached only through move_blocks_to_new_document, since split_document appends "(part 2)" even
  // to a blank title.
  if (base.empty()) base = "Untitled";
  // Number 1 is the bare base, so "Plan" is tried first, then "Plan (2)" up to "Plan (49)". A
  // failed query ends the search with its error and does not count as a free title.
  for (int number = 1; number <= kLastNumberedTitle; ++number) {
    std::string candidate = number == 1 ? base : ov::format("{} ({})", base, number);
    OV_TRY(const bool taken, title_taken(conn, candidate, source_id));
    if (!taken) return candidate;
  }
  // Not looked up like the others: the new id already makes a clash practically impossible.
  return ov::format("{}-{}", base, text::new_uuid());
}

// Creates the new note, moves the blocks into it and repairs parents on both sides. It neither
// begins nor commits a transaction, so the caller must hold one: a failure midway returns at once,
// with the earlier statements already run.
StorageResult<Document> move_blocks_on(Connection& conn, std::string_view title, std::string_view source_id,
                                       const std::optional<std::string>& folder_id,
                                       const std::vector<std::string>& tags, const json::Value& properties,
                                       std::string_view now, const std::vector<Block>& blocks, bool keep_link) {
  Document created;
  OV_TRY(created.title, free_title(conn, title, source_id));
  created.id = text::new_uuid();
  created.folder_id = folder_id;
  created.tags = tags;
  created.created_at = created.updated_at = std::string(now);
  created.properties = properties;
  OV_CHECK(insert_document_row(conn, created));
  const std::string& new_id = created.id;
  const std::string& new_title = created.title;

  std::int64_t position = 0;
  for (const Block& block : blocks) {
    // Blocks are renumbered from 0 in the order of `blocks`, so positions 2, 3, 4 become 0, 1, 2.
    // The row is found by its id alone, so the caller decides which blocks move.
    OV_CHECK(conn.run("UPDATE blocks SET document_id = ?2, position = ?3 WHERE id = ?1", {block.id, new_id, position}));
    ++position;
  }
  // Parents are kept within a note: a moved block whose parent stayed, and a
  // block that stayed whose parent moved, both lose their parent.
  OV_CHECK(
      conn.run("UPDATE blocks SET parent_id = NULL WHERE document_id = ?1 AND parent_id IS NOT NULL "
               "AND parent_id NOT IN (SELECT id FROM blocks WHERE document_id = ?1)",
               {new_id}));
  // Both repairs wait for the whole loop, because they tell the sides apart by document_id.
  // Halfway through, a parent still due to move would look as if it had stayed, and its child
  // would lose it.
  OV_CHECK(
      conn.run("UPDATE blocks SET parent_id = NULL WHERE document_id = ?1 "
               "AND parent_id IN (SELECT id FROM blocks WHERE document_id = ?2)",
               {source_id, new_id}));
  OV_CHECK(conn.run("UPDATE documents SET updated_at = ?2 WHERE id = ?1", {source_id, now}));

  if (keep_link) {
    // Read after the blocks have left, so the link lands right behind those that stayed: after 0
    // and 1 it gets 2, and in an emptied note 0.
    OV_TRY(const std::int32_t next, next_block_position(conn, source_id));
    OV_CHECK(insert_block_row(conn, source_id,
                              {text::new_uuid(), "text", ov::format("[[{}]]", new_title), next, std::nullopt, "{}"}));
  }
  // Read back so that the caller gets the note as stored, not the struct filled in above.
  return query_existing_document(conn, new_id);
}

}  // namespace

StorageResult<Document> Database::move_blocks_to_new_document(std::string_view title, std::string_view source_id,
                                                              const std::optional<std::string>& folder_id,
                                                              const std::vector<std::string>& tags,
                                                              const json::Value& properties, std::string_view now,
                                                              const std::vector<Block>& blocks, bool keep_link) {
  return locked([&](Connection& conn) -> StorageResult<Document> {
    OV_TRY(auto transaction, Transaction::begin_immediate(conn));
    OV_TRY(Document created,
           move_blocks_on(conn, title, source_id, folder_id, tags, properties, now, blocks, keep_link));
    OV_CHECK(transaction.commit());
    return created;
  });
}

// One transaction from the first read to the reload: a failure at any step
// leaves both notes, their blocks and their versions as they were.
ov::Outcome<SplitResult> Database::split_document(std::string_view document_id, std::string_view block_id,
                                                  bool keep_link) {
  constexpr std::string_view kSplitFailed = "Failed to split the note: ";
  return locked([&](Connection& conn) -> ov::Outcome<SplitResult> {
    auto transaction = Transaction::begin_immediate(conn);
    // Failures are handled by hand in this method, not with OV_TRY, because they get a prefix that
    // names the step.
    if (!transaction) return ov::prefixed_failure(kSplitFailed, transaction.error());

    auto source = query_document(conn, document_id);
    if (!source) return ov::prefixed_failure("Failed to load the note: ", source.error());
    if (!*source) return std::unexpected(std::string("Document not found"));
    // Checked before the block is looked up, so a trashed note gives this message whatever the
    // block id.
    if ((*source)->deleted_at) return std::unexpected(std::string("Restore this note before splitting it."));
    const Document& note = **source;

    auto blocks = query_document_blocks(conn, document_id);
    if (!blocks) return ov::prefixed_failure("Failed to load blocks: ", blocks.error());
    // Only this note's own blocks are searched, so the id of a block in another note is refused as
    // well.
    auto split_at = std::ranges::find(*blocks, block_id, &Block::id);
    if (split_at == blocks->end()) return std::unexpected(std::string("That block is no longer in this note."));
    // The order of the loaded list decides what comes after. The chosen block is included, so this
    // is never empty.
    const std::vector<Block> moving(split_at, blocks->end());

    // Taken before anything moves, so the version holds the full set of blocks. It shares the
    // transaction and therefore does not outlive a failed split.
    if (auto before = snapshot_document_on(conn, document_id, "before split"); !before) {
      return ov::prefixed_failure("Failed to snapshot before splitting: ", before.error());
    }
    const std::string base = ov::format("{} (part 2)", text::trim(note.title));
    auto created = move_blocks_on(conn, base, note.id, note.folder_id, note.tags, note.properties, text::now_rfc3339(),
                                  moving, keep_link);
    if (!created) return ov::prefixed_failure(kSplitFailed, created.error());

    // `source` was read before updated_at changed, so the note is loaded again. Doing this ahead
    // of the commit means that a failed reload still stops the split.
    auto reloaded = query_document(conn, document_id);
    if (!reloaded) return ov::prefixed_failure("Failed to reload the note: ", reloaded.error());
    if (!*reloaded) return std::unexpected(std::string("Document not found"));
    if (auto committed = transaction->commit(); !committed) {
      return ov::prefixed_failure(kSplitFailed, committed.error());
    }
    // Counts the moved blocks only, not the link block added to the source.
    return SplitResult{std::move(**reloaded), std::move(*created), moving.size()};
  });
}

}  // namespace db

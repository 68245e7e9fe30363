// Merging a note into another: copies of its blocks are appended to the
// target under a divider and a heading, then the merged note goes to the trash.
#include "base/outcome.h"
#include "base/try.h"
#include "database/database.h"
#include "database/rewrite_steps.h"
#include "database/versions.h"
#include "text/clock.h"
#include "text/uuid.h"
#include "text/whitespace.h"

namespace db {
namespace {

// Neither begins nor commits a transaction: both callers wrap it in one, because a failure halfway
// returns with the earlier inserts already made. The single `now` stamps both notes, so the
// target's update time equals the source's deletion time.
StorageResult<void> append_merged_blocks_on(Connection& conn, std::string_view source_id, std::string_view target_id,
                                            std::string_view source_title, std::string_view now) {
  OV_TRY(const auto source_blocks, query_document_blocks(conn, source_id));
  OV_TRY(const std::int32_t next, next_block_position(conn, target_id));
  // One counter runs through the divider, the heading and the copies. With the target's last block
  // at 7 it starts at 8: divider 8, heading 9, copies from 10.
  std::int64_t position = next;

  OV_TRY(const std::int64_t target_count, conn.query_one("SELECT COUNT(*) FROM blocks WHERE document_id = ?1",
                                                         {target_id}, [](const Row& row) { return row.int64(0); }));
  // An empty target has nothing to divide from, so the heading takes the first free position.
  if (target_count > 0) {
    OV_CHECK(insert_block_row(conn, target_id, {text::new_uuid(), "divider", "", position++, std::nullopt, "{}"}));
  }
  // Trimmed before the test for emptiness, so that a title of blanks alone also gets the fixed
  // heading.
  std::string heading(text::trim(source_title));
  if (heading.empty()) heading = "Merged note";
  OV_CHECK(insert_block_row(conn, target_id, {text::new_uuid(), "heading2", heading, position++, std::nullopt, "{}"}));

  // Positions follow the source's order; the inserts put parents first.
  std::vector<BlockRow> rows;
  rows.reserve(source_blocks.size());
  for (const Block& b : source_blocks) {
    // The row still carries the source's own position, which could collide with the target's
    // blocks; the next line replaces it.
    rows.push_back(block_row_of(b));
    rows.back().position = position++;
  }
  // The source keeps its blocks under their old ids, so the copies need new ones, and a child's
  // parent id must follow to the parent's copy.
  OV_CHECK(insert_block_rows(conn, target_id, copies_with_fresh_ids(std::move(rows))));

  OV_CHECK(conn.run("UPDATE documents SET updated_at = ?2 WHERE id = ?1", {target_id, now}));
  // Only the document row is marked. The source's blocks stay where they are, so the note in the
  // trash is still whole.
  return conn.run("UPDATE documents SET deleted_at = ?2, updated_at = ?2 WHERE id = ?1", {source_id, now});
}

}  // namespace

// The append alone, in its own transaction. The caller supplies title and time; the checks on the
// two notes and the "before merge" versions belong to merge_documents.
StorageResult<void> Database::append_merged_blocks(std::string_view source_id, std::string_view target_id,
                                                   std::string_view source_title, std::string_view now) {
  return locked([&](Connection& conn) -> StorageResult<void> {
    OV_TRY(auto transaction, Transaction::begin_immediate(conn));
    OV_CHECK(append_merged_blocks_on(conn, source_id, target_id, source_title, now));
    return transaction.commit();
  });
}

// One transaction from the first read to the reload: a failure at any step
// leaves both notes, their blocks and their versions as they were.
ov::Outcome<Document> Database::merge_documents(std::string_view source_id, std::string_view target_id) {
  constexpr std::string_view kMergeFailed = "Failed to merge the notes: ";
  if (source_id == target_id) return std::unexpected(std::string("Choose a different note to merge into."));
  return locked([&](Connection& conn) -> ov::Outcome<Document> {
    // An immediate transaction takes SQLite's write lock at once, so no other connection can
    // change the notes between the checks below and the writes.
    auto transaction = Transaction::begin_immediate(conn);
    if (!transaction) return ov::prefixed_failure(kMergeFailed, transaction.error());

    auto source = query_document(conn, source_id);
    if (!source) return ov::prefixed_failure("Failed to load the note: ", source.error());
    // Two layers: an error in the outer result is a failed read, an empty optional inside it means
    // that no such note exists.
    if (!*source) return std::unexpected(std::string("Document not found"));
    auto target = query_document(conn, target_id);
    if (!target) return ov::prefixed_failure("Failed to load the target: ", target.error());
    if (!*target) return std::unexpected(std::string("The note to merge into no longer exists."));
    // The query also returns notes in the trash, so they have to be refused here.
    if ((*source)->deleted_at || (*target)->deleted_at) {
      return std::unexpected(std::string("Restore both notes from the trash before merging."));
    }

    // Both versions are taken before the append, while the notes still have their old content, and
    // within the transaction, so a merge that fails later leaves no stray versions.
    if (auto before = snapshot_document_on(conn, source_id, "before merge"); !before) {
      return ov::prefixed_failure("Failed to snapshot the note being merged: ", before.error());
    }
    if (auto before = snapshot_document_on(conn, target_id, "before merge"); !before) {
      return ov::prefixed_failure("Failed to snapshot the target note: ", before.error());
    }
    if (auto merged = append_merged_blocks_on(conn, source_id, target_id, (*source)->title, text::now_rfc3339());
        !merged) {
      return ov::prefixed_failure(kMergeFailed, merged.error());
    }

    // Read again because `target` was loaded before the append and holds the old update time. It
    // comes before the commit so that a failed reload still undoes the merge.
    auto reloaded = query_document(conn, target_id);
    if (!reloaded) return ov::prefixed_failure("Failed to reload the merged note: ", reloaded.error());
    if (!*reloaded) return std::unexpected(std::string("Document not found"));
    if (auto committed = transaction->commit(); !committed) {
      return ov::prefixed_failure(kMergeFailed, committed.error());
    }
    return std::move(**reloaded);
  });
}

}  // namespace db

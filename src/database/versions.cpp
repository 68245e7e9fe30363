// Note versions: snapshot, list, restore and delete.
#include "database/versions.h"

#include "base/format.h"
#include "base/outcome.h"
#include "base/try.h"
#include "database/database.h"
#include "database/core/json_columns.h"
#include "database/rewrite_steps.h"
#include "database/version_fingerprint.h"
#include "json/list_writer.h"
#include "json/writer.h"
#include "text/clock.h"
#include "text/uuid.h"
#include "text/whitespace.h"

namespace db {
namespace {

// Newest first: creation time, then the order of storing.
constexpr std::string_view kNewestFirst = "ORDER BY created_at DESC, rowid DESC";

// The version's blocks as rows for the note, props as compact JSON.
std::vector<BlockRow> stored_block_rows(const std::vector<Block>& blocks) {
  std::vector<BlockRow> rows;
  rows.reserve(blocks.size());
  for (const Block& b : blocks) {
    rows.push_back(block_row_of(b));
  }
  return rows;
}

// Writes the version's title, tags and properties into its note and replaces
// every block of the note by copies of the stored blocks under new ids.
StorageResult<void> rewrite_note_from(Connection& conn, const DocumentVersion& version, std::string_view now) {
  const std::string tags = json::string_list_text(version.tags);
  // Properties that cannot be stored fail here, before any row is changed.
  OV_TRY(const std::string properties, storable_text(version.properties));
  // Columns not named here keep the note's current values, since a version does not hold them.
  OV_CHECK(conn.run("UPDATE documents SET title = ?2, tags = ?3, properties = ?4, updated_at = ?5 WHERE id = ?1",
                    {version.document_id, version.title, tags, properties, now}));
  OV_CHECK(conn.run("DELETE FROM blocks WHERE document_id = ?1", {version.document_id}));
  // Block ids count in the fingerprint, so a restored note with blocks does not match the version
  // it came from, and its next snapshot is stored even if the text is the same.
  return insert_block_rows(conn, version.document_id, copies_with_fresh_ids(stored_block_rows(version.blocks)));
}

}  // namespace

// Works on a connection the caller already holds, so the restore can run it inside its own
// transaction. An empty answer is no failure: either the note does not exist or its newest version
// already has this state.
StorageResult<std::optional<DocumentVersionSummary>> snapshot_document_on(Connection& conn,
                                                                          std::string_view document_id,
                                                                          std::string_view reason) {
  using Answer = std::optional<DocumentVersionSummary>;
  OV_TRY(const auto document, query_document(conn, document_id));
  if (!document) return Answer();
  OV_TRY(const auto blocks, query_document_blocks(conn, document_id));
  const std::string fingerprint = document_fingerprint(*document, blocks);

  // Only the newest version is compared. A note changed from A to B and back to A is therefore
  // stored three times if a snapshot is taken at each state.
  OV_TRY(const auto newest,
         conn.query_optional(
             ov::format("SELECT fingerprint FROM document_versions WHERE document_id = ?1 {} LIMIT 1", kNewestFirst),
             {document_id}, [](const Row& row) { return row.text(0); }));
  if (newest && *newest == fingerprint) return Answer();

  // " checkpoint " is stored as "checkpoint", and a reason of nothing but white space becomes
  // "edit".
  std::string stored_reason(text::trim(reason));
  if (stored_reason.empty()) stored_reason = "edit";
  const std::string id = text::new_uuid();
  const std::string created_at = text::now_rfc3339();
  const std::string tags = json::string_list_text(document->tags);
  OV_TRY(const std::string properties, storable_text(document->properties));
  // The blocks text must read back like every stored text: props stored
  // before they were checked may stand too deep for it.
  for (const Block& block : blocks) OV_CHECK(check_storable(block.props, kBlockPropsEnclosing));
  const std::string blocks_text = json::list_text(blocks);
  OV_CHECK(conn.run(
      "INSERT INTO document_versions (id, document_id, title, tags, properties, blocks, reason, fingerprint, "
      "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
      {id, document_id, document->title, tags, properties, blocks_text, stored_reason, fingerprint, created_at}));
  // Pruning comes after the insert, so the new row counts towards the limit. Both conditions on
  // the note are needed: the inner one picks the versions to keep from this note alone, and the
  // outer one spares the versions of other notes.
  OV_CHECK(conn.run(ov::format("DELETE FROM document_versions WHERE document_id = ?1 AND id NOT IN ("
                               "SELECT id FROM document_versions WHERE document_id = ?1 {} LIMIT {})",
                               kNewestFirst, kMaxVersionsPerNote),
                    {document_id}));
  // Built from the values just stored, so the row need not be read back.
  return Answer(
      summarize_version_blocks(id, std::string(document_id), document->title, stored_reason, created_at, blocks));
}

StorageResult<std::optional<DocumentVersionSummary>> Database::snapshot_document(std::string_view document_id,
                                                                                 std::string_view reason) {
  return locked([&](Connection& conn) { return snapshot_document_on(conn, document_id, reason); });
}

StorageResult<std::vector<DocumentVersionSummary>> Database::list_document_versions(std::string_view document_id) {
  const std::string sql =
      ov::format("SELECT {} FROM document_versions WHERE document_id = ?1 {}", VERSION_SUMMARY_COLUMNS, kNewestFirst);
  return locked([&](Connection& conn) {
    // The mapper is given the note's id because the selected columns do not include it.
    return conn.query(sql, {document_id}, [&](const Row& row) { return map_version_summary_row(row, document_id); });
  });
}

StorageResult<std::uint64_t> Database::delete_document_version(std::string_view version_id) {
  return locked([&](Connection& conn) -> StorageResult<std::uint64_t> {
    // An unknown id matches no row and gives 0.
    OV_TRY(const std::size_t deleted, conn.execute("DELETE FROM document_versions WHERE id = ?1", {version_id}));
    return deleted;
  });
}

// One transaction from the first read to the reload: a failure at any step
// leaves the note, its blocks and its versions as they were.
ov::Outcome<Document> Database::restore_document_version(std::string_view version_id) {
  constexpr std::string_view kRestoreFailed = "Failed to restore that version: ";
  return locked([&](Connection& conn) -> ov::Outcome<Document> {
    // An immediate transaction takes SQLite's write lock at the start, so no other connection can
    // change the note between the snapshot and the rewrite.
    auto transaction = Transaction::begin_immediate(conn);
    if (!transaction) return ov::prefixed_failure(kRestoreFailed, transaction.error());

    auto version =
        conn.query_optional(ov::format("SELECT {} FROM document_versions WHERE id = ?1", DOCUMENT_VERSION_COLUMNS),
                            {version_id}, map_document_version_row);
    // Covers a failed query and a row with an unreadable column alike; both end the restore before
    // anything is written.
    if (!version) return ov::prefixed_failure("Failed to load that version: ", version.error());
    if (!*version) return std::unexpected(std::string("That version no longer exists."));
    // Refers into `version`, which must stay alive and unchanged until the rewrite and the reload
    // are done.
    const DocumentVersion& stored = **version;

    // Keeps the current state, so that the restore can itself be undone. The version must be
    // loaded before this step: the snapshot also prunes, and on a note at its limit it may delete
    // the very version being restored, which then exists only in `stored`. An empty answer means
    // the newest version already holds the current state, and the restore goes on.
    if (auto before = snapshot_document_on(conn, stored.document_id, "before restore"); !before) {
      return ov::prefixed_failure("Failed to snapshot the current note: ", before.error());
    }
    if (auto rewritten = rewrite_note_from(conn, stored, text::now_rfc3339()); !rewritten) {
      return ov::prefixed_failure(kRestoreFailed, rewritten.error());
    }
    // Read before the commit, on the same connection, so it sees the rewritten row, and a failed
    // reload still undoes everything.
    auto reloaded = query_document(conn, stored.document_id);
    if (!reloaded) return ov::prefixed_failure("Failed to reload the note: ", reloaded.error());
    if (!*reloaded) return std::unexpected(std::string("Document not found"));
    // Nothing is kept until this succeeds; each earlier return leaves the transaction uncommitted.
    if (auto committed = transaction->commit(); !committed) {
      return ov::prefixed_failure(kRestoreFailed, committed.error());
    }
    return std::move(**reloaded);
  });
}

}  // namespace db

// Reading the vault for its health report under one hold of the lock: the
// live notes in table order, every block as the table holds it (no sort, no
// text kept), the blocks of the few notes whose links depend on their order
// once more in position order (insertion order among equal positions), and
// every link row. The blocks of trashed notes are read and passed over (the
// builder does not know their notes): a join to pick them out would cost a
// lookup per block. The blocks' texts and the link rows are worked on by a
// second thread while this one steps on through the engine's pages.
#include "base/try.h"
#include "database/core/json_columns.h"
#include "insights/batch_worker.h"
#include "insights/vault_health.h"
#include "json/writer.h"

namespace insights {
namespace {

db::StorageResult<std::vector<std::string>> decode_list(const db::Row& row, int index) {
  OV_TRY(const auto text, row.optional_text_view(index));
  return db::string_list_or_empty(text.value_or("[]"));
}

// The first failure in row order: a piece the worker refused came from a row
// before any the reader had reached. Its column is `column`.
db::StorageResult<void> first_failure(BatchWorker& worker, db::StorageResult<void> read, int column) {
  if (const auto& refused = worker.finish()) {
    auto checked = db::checked_text(column, refused->bytes);
    if (!checked) return std::unexpected(checked.error());
  }
  return read;
}

// What a reader answers when the worker has refused a piece: `first_failure`
// puts the worker's own failure in its place.
db::StorageResult<void> worker_stopped() { return db::storage_failure("the worker stopped"); }

}  // namespace

db::StorageResult<VaultHealthReport> load_vault_health(db::Database& database) {
  return database.locked([](db::Connection& conn) -> db::StorageResult<VaultHealthReport> {
    VaultHealthBuilder builder;
    std::string note_id;
    std::optional<std::size_t> note;
    bool seen = false;
    OV_CHECK(conn.each_row("SELECT id, title, aliases, tags, updated_at FROM documents WHERE deleted_at IS NULL", {},
                           [&](const db::Row& row) -> db::StorageResult<void> {
                             VaultNote note;
                             OV_TRY(note.id, row.text(0));
                             OV_TRY(note.title, row.text(1));
                             OV_TRY(note.aliases, decode_list(row, 2));
                             OV_TRY(note.tags, decode_list(row, 3));
                             OV_TRY(note.updated_at, row.text(4));
                             builder.add_note(std::move(note));
                             return {};
                           }));

    // Every block as the table holds it, the note looked up when it changes;
    // then, in order, the blocks of the few notes whose links need it.
    const auto blocks_to = [&](auto&& add) {
      return [&, add](const db::Row& row) mutable -> db::StorageResult<void> {
        // The bytes of the id before were checked when it came.
        OV_TRY(const std::string_view bytes, row.text_bytes(0));
        if (!seen || bytes != note_id) {
          OV_TRY(const std::string_view id, row.text_view(0));
          seen = true;
          note_id.assign(id);
          // A note's blocks are mostly written after the note before's, as
          // the notes were: its position is tried first.
          note = builder.find(note_id, note ? *note + 1 : 0);
        }
        if (!note) return {};
        return add(*note, row);
      };
    };
    // The builder checks the encoding of each content in its own pass over
    // the bytes, on the worker; for bytes that fail it, the column's check
    // words the error.
    builder.prepare_finds();
    {
      BatchWorker worker([&](std::uint32_t note, std::string_view bytes) { return builder.add_block(note, bytes); });
      auto read = conn.each_row("SELECT document_id, content FROM blocks", {},
                                blocks_to([&](std::size_t i, const db::Row& row) -> db::StorageResult<void> {
                                  OV_TRY(const std::string_view bytes, row.text_bytes(1));
                                  if (worker.add(static_cast<std::uint32_t>(i), bytes)) return {};
                                  return worker_stopped();
                                }));
      OV_CHECK(first_failure(worker, std::move(read), 1));
    }
    if (const std::vector<std::string> reread = builder.notes_to_reread(); !reread.empty()) {
      seen = false;
      const std::string ids = json::string_list_text(reread);
      OV_CHECK(conn.each_row(
          "SELECT document_id, content FROM blocks WHERE document_id IN (SELECT value FROM json_each(?1)) "
          "ORDER BY document_id, position, rowid",
          {ids}, blocks_to([&](std::size_t i, const db::Row& row) -> db::StorageResult<void> {
            OV_TRY(const std::string_view content, row.text_view(1));
            builder.add_ordered_block(i, content);
            return {};
          })));
    }

    // A note's link rows come together: the source before is checked and
    // found once.
    {
      BatchWorker worker([&](std::uint32_t from, std::string_view target) {
        builder.add_link_from(from, target);
        return true;
      });
      std::string source;
      std::optional<std::size_t> from;
      bool source_seen = false;
      auto read = conn.each_row("SELECT source_document_id, target_document_id FROM links", {},
                                [&](const db::Row& row) -> db::StorageResult<void> {
                                  OV_TRY(const std::string_view bytes, row.text_bytes(0));
                                  if (!source_seen || bytes != source) {
                                    OV_TRY(const std::string_view checked, row.text_view(0));
                                    source_seen = true;
                                    source.assign(checked);
                                    from = builder.find(source);
                                  }
                                  OV_TRY(const std::string_view target, row.text_view(1));
                                  if (from) worker.add(static_cast<std::uint32_t>(*from), target);
                                  return {};
                                });
      OV_CHECK(first_failure(worker, std::move(read), 1));
    }
    return builder.finish();
  });
}

}  // namespace insights

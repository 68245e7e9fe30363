// Reading the vault for its health report under one hold of the lock: the
// live notes in table order, every block as the table holds it (no sort, no
// text kept), the blocks of the few notes whose links depend on their order
// once more in position order (insertion order among equal positions), and
// every link row. The blocks of trashed notes are read and passed over (the
// builder does not know their notes): a join to pick them out would cost a
// lookup per block.
//
// The notes, the blocks' texts and the link rows are worked on by a second
// thread while this one steps on through the engine's pages: this thread
// checks each column's type and copies its bytes, the worker checks their
// encoding and builds the report. The first failure in row order is the
// answer, as when one thread does it all.
#include "base/try.h"
#include "database/core/json_columns.h"
#include "base/batch_worker.h"
#include "insights/vault_health.h"
#include "json/writer.h"

namespace insights {
namespace {

// What each piece handed to the worker is.
enum PieceKind : std::uint32_t {
  // A note's columns, numbered as the statement reads them.
  kNoteId = 0,
  kNoteTitle = 1,
  kNoteAliases = 2,
  kNoteTags = 3,
  kNoteUpdatedAt = 4,
  // The note id of the blocks that follow, and one block's content.
  kBlockNote,
  kBlockText,
  // A block's content that is not text: the bytes are the column's error,
  // which counts only for a block of a live note.
  kBlockNotText,
};

// The column of the statement that a refused piece came from.
int column_of(std::uint32_t kind) {
  if (kind <= kNoteUpdatedAt) return static_cast<int>(kind);
  return kind == kBlockNote ? 0 : 1;
}

// The worker's side of the notes and the blocks: a note is added once its
// last column has come; the blocks go to the note named before them.
class NotesAndBlocks {
 public:
  explicit NotesAndBlocks(VaultHealthBuilder& builder) : builder_(builder) {}

  bool work(std::uint32_t kind, std::string_view bytes) {
    switch (kind) {
      case kBlockText:
        return !block_note_ || builder_.add_block(*block_note_, bytes);
      case kBlockNotText:
        return !block_note_;
      default:
        break;
    }
    if (!db::checked_text(column_of(kind), bytes)) return false;
    switch (kind) {
      case kNoteId:
        note_.id.assign(bytes);
        break;
      case kNoteTitle:
        note_.title.assign(bytes);
        break;
      case kNoteAliases:
        note_.aliases = db::string_list_or_empty(bytes);
        break;
      case kNoteTags:
        note_.tags = db::string_list_or_empty(bytes);
        break;
      case kNoteUpdatedAt:
        note_.updated_at.assign(bytes);
        builder_.add_note(std::move(note_));
        note_ = VaultNote{};
        break;
      case kBlockNote:
        // A note's blocks are mostly written after the note before's, as
        // the notes were: its position is tried first.
        block_note_ = builder_.find(bytes, block_note_ ? *block_note_ + 1 : 0);
        break;
      default:
        break;
    }
    return true;
  }

 private:
  VaultHealthBuilder& builder_;
  VaultNote note_;
  std::optional<std::size_t> block_note_;
};

// The note named by a column of rows that come grouped by note: the id's
// encoding is checked and the note found once for each group.
class NoteOfRows {
 public:
  explicit NoteOfRows(const VaultHealthBuilder& builder) : builder_(builder) {}

  db::StorageResult<std::optional<std::size_t>> of(const db::Row& row, int column) {
    OV_TRY(const std::string_view bytes, row.text_bytes(column));
    if (!seen_ || bytes != id_) {
      OV_TRY(const std::string_view id, row.text_view(column));
      seen_ = true;
      id_.assign(id);
      note_ = builder_.find(id_);
    }
    return note_;
  }

 private:
  const VaultHealthBuilder& builder_;
  std::string id_;
  bool seen_ = false;
  std::optional<std::size_t> note_;
};

// The first failure in row order: a piece the worker refused came from a row
// before any the reader had reached.
db::StorageResult<void> first_failure(ov::BatchWorker& worker, db::StorageResult<void> read) {
  if (const auto& refused = worker.finish()) {
    if (refused->tag == kBlockNotText) return db::storage_failure(refused->bytes);
    auto checked = db::checked_text(column_of(refused->tag), refused->bytes);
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
    {
      NotesAndBlocks notes_and_blocks(builder);
      ov::BatchWorker worker(
          [&](std::uint32_t kind, std::string_view bytes) { return notes_and_blocks.work(kind, bytes); });
      bool stopped = false;
      const auto add = [&](std::uint32_t kind, std::string_view bytes) {
        stopped = stopped || !worker.add(kind, bytes);
      };
      // A list column that holds null sends nothing: the note's list stays
      // empty, as that of an empty list.
      const auto add_list = [&](const db::Row& row, PieceKind kind) -> db::StorageResult<void> {
        if (row.is_null(kind)) return {};
        OV_TRY(const std::string_view bytes, row.text_bytes(kind));
        add(kind, bytes);
        return {};
      };
      auto read = conn.each_row("SELECT id, title, aliases, tags, updated_at FROM documents WHERE deleted_at IS NULL",
                                {}, [&](const db::Row& row) -> db::StorageResult<void> {
                                  OV_TRY(const std::string_view id, row.text_bytes(kNoteId));
                                  add(kNoteId, id);
                                  OV_TRY(const std::string_view title, row.text_bytes(kNoteTitle));
                                  add(kNoteTitle, title);
                                  OV_CHECK(add_list(row, kNoteAliases));
                                  OV_CHECK(add_list(row, kNoteTags));
                                  OV_TRY(const std::string_view updated_at, row.text_bytes(kNoteUpdatedAt));
                                  add(kNoteUpdatedAt, updated_at);
                                  if (stopped) return worker_stopped();
                                  return {};
                                });
      // Every block as the table holds it, its note named when it changes.
      // The builder checks the encoding of each content in its own pass over
      // the bytes; for bytes that fail it, the column's check words the error.
      std::string note_id;
      bool seen = false;
      if (read) {
        read = conn.each_row("SELECT document_id, content FROM blocks", {},
                             [&](const db::Row& row) -> db::StorageResult<void> {
                               OV_TRY(const std::string_view id, row.text_bytes(0));
                               if (!seen || id != note_id) {
                                 seen = true;
                                 note_id.assign(id);
                                 add(kBlockNote, id);
                               }
                               if (const auto content = row.text_bytes(1)) {
                                 add(kBlockText, *content);
                               } else {
                                 add(kBlockNotText, content.error().text());
                               }
                               if (stopped) return worker_stopped();
                               return {};
                             });
      }
      OV_CHECK(first_failure(worker, std::move(read)));
    }

    // In order, the blocks of the few notes whose links need it.
    if (const std::vector<std::string> reread = builder.notes_to_reread(); !reread.empty()) {
      const std::string ids = json::string_list_text(reread);
      NoteOfRows note_of_rows(builder);
      OV_CHECK(conn.each_row(
          "SELECT document_id, content FROM blocks WHERE document_id IN (SELECT value FROM json_each(?1)) "
          "ORDER BY document_id, position, rowid",
          {ids}, [&](const db::Row& row) -> db::StorageResult<void> {
            OV_TRY(const std::optional<std::size_t> note, note_of_rows.of(row, 0));
            if (!note) return {};
            OV_TRY(const std::string_view content, row.text_view(1));
            builder.add_ordered_block(*note, content);
            return {};
          }));
    }

    // A note's link rows come together: the source before is checked and
    // found once, here, while the worker resolves the targets.
    builder.prepare_finds();
    {
      ov::BatchWorker worker([&](std::uint32_t from, std::string_view target) {
        builder.add_link_from(from, target);
        return true;
      });
      NoteOfRows source_of_rows(builder);
      auto read = conn.each_row("SELECT source_document_id, target_document_id FROM links", {},
                                [&](const db::Row& row) -> db::StorageResult<void> {
                                  OV_TRY(const std::optional<std::size_t> from, source_of_rows.of(row, 0));
                                  OV_TRY(const std::string_view target, row.text_view(1));
                                  if (from) worker.add(static_cast<std::uint32_t>(*from), target);
                                  return {};
                                });
      OV_CHECK(first_failure(worker, std::move(read)));
    }
    return builder.finish();
  });
}

}  // namespace insights

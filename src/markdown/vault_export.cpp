#include "markdown/vault_export.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "base/format.h"
#include "base/large_text.h"
#include "base/try.h"
#include "database/folder_paths.h"
#include "database/core/json_columns.h"
#include "base/batch_worker.h"
#include "json/writer.h"
#include "markdown/note_markdown.h"
#include "text/case.h"
#include "text/lower_case.h"

namespace markdown {
namespace {

// The live notes in the order they were stored: one pass through the notes
// table, rather than a seek into it for each note in title order.
constexpr std::string_view kLiveNotes =
    "SELECT id, title, content, folder_id, tags, created_at, updated_at, template_id, is_favorite, is_daily, "
    "deleted_at, properties, aliases FROM documents WHERE deleted_at IS NULL ORDER BY rowid";
// The same notes in the export's order, read only to find which of them
// the export fails on first when a note's row cannot be read.
constexpr std::string_view kLiveNotesByTitle =
    "SELECT id, title, content, folder_id, tags, created_at, updated_at, template_id, is_favorite, is_daily, "
    "deleted_at, properties, aliases FROM documents WHERE deleted_at IS NULL ORDER BY lower(title), rowid";
// Every block as stored, in one pass through the blocks table: the pages are
// read once each and in order, where reading the notes' blocks in title order
// seeks into the table once a note and finds the pages a note shares with its
// neighbours gone from the cache. The columns of a note's blocks read alone,
// in their order, each checked as that read checks it, so a row that cannot
// be read fails with the same error, naming the same column and index.
const std::string& all_blocks_sql() {
  static const std::string sql = ov::format("SELECT {} FROM blocks ORDER BY rowid", db::BLOCK_COLUMNS);
  return sql;
}

// A live note as the first pass reads it: what its entry needs beside its
// blocks, its front matter already written.
struct NoteToExport {
  // lower(title) as the engine lowers it: ASCII letters only.
  std::string order_key;
  std::string id;
  std::string title;
  std::optional<std::string> folder_id;
  std::string head;
  // The stretch of the title order it belongs to: its renderings go to that
  // stretch's text.
  std::uint32_t stretch = 0;
  // Its blocks: [first_block, end_block) of the blocks grouped by note.
  std::size_t first_block = 0;
  std::size_t end_block = 0;
  // The first of its blocks, in stored order, that could not be read: the
  // export fails on it when the note's turn comes.
  std::optional<db::StorageError> unreadable_block;
};

// One block's rendering, [begin, end) of its note's stretch's text, with its
// note (a place in the list of notes) and its position. A note's head is
// rendered before its first block as a piece of its own, placed first.
struct RenderedBlock {
  std::uint32_t note = 0;
  std::int32_t position = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Every live note's blocks rendered in stored order, into one text for each
// stretch of the title order, and where each rendering lies; then grouped by
// note, each note's in stored order. A stretch's text is let go once its
// notes are handed on, so the renderings are held about once with the
// entries made of them.
struct RenderedBlocks {
  std::vector<std::string> stretches;
  std::vector<RenderedBlock> blocks;
};

// Before every block's position: the head stays first when the pieces are
// put in position order (a block at this position comes after it, stored
// later).
constexpr std::int32_t kHeadPosition = std::numeric_limits<std::int32_t>::min();

// The stretches of the title order: each holds a sixteenth of the notes.
constexpr std::size_t kStretches = 16;
// The least room of a stretch's text: room this large the allocator always
// takes straight from the system, and gives back to it when the text is
// freed (smaller room may come from its own memory, which it keeps). Room
// reserved and never written costs nothing.
constexpr std::size_t kLeastStretchRoom = std::size_t{32} << 20;

std::string file_path(const std::string& folder_path, const std::string& file_name) {
  return folder_path.empty() ? file_name : folder_path + "/" + file_name;
}

// The live notes as stored, each with its front matter. A note whose row
// cannot be read fails the export as it would when the notes are read in
// title order: the first such note in that order.
db::StorageResult<std::vector<NoteToExport>> read_notes(db::Connection& conn) {
  std::vector<NoteToExport> notes;
  std::optional<db::StorageError> unreadable;
  OV_CHECK(conn.each_row_while(kLiveNotes, {}, [&](const db::Row& row) -> db::StorageResult<bool> {
    auto document = db::view_document_row(row);
    if (!document) {
      unreadable = document.error();
      return false;
    }
    NoteToExport& note = notes.emplace_back();
    append_note_head(note.head, *document, Head::FrontMatter);
    note.order_key = text::ascii_lower(document->title);
    note.id = document->id;
    note.title = document->title;
    if (document->folder_id) note.folder_id.emplace(*document->folder_id);
    return true;
  }));
  if (unreadable) {
    OV_CHECK(conn.each_row(kLiveNotesByTitle, {}, [](const db::Row& row) -> db::StorageResult<void> {
      OV_CHECK(db::view_document_row(row));
      return {};
    }));
    return std::unexpected(*unreadable);
  }
  return notes;
}

// What the reader hands the renderer of a block before its content: the
// block's note and position, then its type and, for "task" and "table", its
// props, each text already checked.
struct BlockHead {
  std::uint32_t note = 0;
  std::int32_t position = 0;
  std::uint32_t type_size = 0;
};

// Every live note's blocks, rendered, and each note's place in them. A block
// of a note that is not live is passed over unread. The rows are stepped
// here and their blocks rendered on a second thread, each block's head and
// content handed over as two pieces in turn. A block that cannot be read
// fails its note, the first such block in stored order: every check of the
// row but the content's encoding is made here, and no later block of a
// note that failed here is handed over, so a failure the renderer finds,
// from an earlier block, comes first.
db::StorageResult<RenderedBlocks> render_blocks(db::Connection& conn, std::vector<NoteToExport>& notes,
                                                std::size_t room) {
  std::unordered_map<std::string_view, std::uint32_t> note_of_id;
  note_of_id.reserve(notes.size());
  for (std::uint32_t i = 0; i < notes.size(); ++i) note_of_id.emplace(notes[i].id, i);

  RenderedBlocks rendered;
  rendered.stretches.resize(kStretches);
  // Twice a fair share: the room a stretch's text needs varies with its notes.
  for (std::string& text : rendered.stretches) {
    ov::reserve_large_text(text, std::max(2 * room / kStretches, kLeastStretchRoom));
  }
  std::vector<RenderedBlock> as_stored;
  std::vector<std::optional<db::StorageError>> failed_rendering(notes.size());
  std::vector<bool> headed(notes.size());
  {
    std::optional<BlockHead> head;
    std::string head_bytes;
    ov::BatchWorker renderer([&](std::uint32_t, std::string_view bytes) {
      if (!head) {
        head.emplace();
        std::memcpy(&*head, bytes.data(), sizeof(BlockHead));
        head_bytes.assign(bytes.substr(sizeof(BlockHead)));
        return true;
      }
      const BlockHead block = *std::exchange(head, std::nullopt);
      if (failed_rendering[block.note]) return true;
      const auto content = db::checked_text(db::block_column::content, bytes);
      if (!content) {
        failed_rendering[block.note] = content.error();
        return true;
      }
      const std::string_view block_type = std::string_view(head_bytes).substr(0, block.type_size);
      json::Value props = json::Object{};
      if (block_type == "task" || block_type == "table") {
        props = db::json_value_or(std::string_view(head_bytes).substr(block.type_size), nullptr);
      }
      std::string& text = rendered.stretches[notes[block.note].stretch];
      if (!headed[block.note]) {
        // Before the note's first block, so that a note whose blocks come
        // together and in order is one run of the text, head and all.
        headed[block.note] = true;
        const std::size_t head_begin = text.size();
        text.append(notes[block.note].head);
        as_stored.push_back({block.note, kHeadPosition, head_begin, text.size()});
      }
      const std::size_t begin = text.size();
      append_block_markdown(text, block_type, *content, props);
      as_stored.push_back({block.note, block.position, begin, text.size()});
      return true;
    });

    // A note's blocks mostly lie together: its note is looked up only when
    // the owner changes from the block before.
    std::string owner;
    std::optional<std::uint32_t> note;
    std::string head_piece;
    const auto hand_over = [&](std::uint32_t place, const db::Row& row) -> db::StorageResult<void> {
      namespace column = db::block_column;
      OV_CHECK(row.text_view(column::id));
      OV_TRY(const std::string_view block_type, row.text_view(column::block_type));
      OV_TRY(const std::string_view content, row.text_bytes(column::content));
      // The checks in the order of a row read alone: the content's encoding
      // before the columns after it.
      const auto failing = [&](const db::StorageError& error) -> db::StorageResult<void> {
        OV_CHECK(db::checked_text(column::content, content));
        return std::unexpected(error);
      };
      const auto position = row.int32(column::position);
      if (!position) return failing(position.error());
      if (const auto parent = row.optional_text_view(column::parent_id); !parent) return failing(parent.error());
      const auto props_text = row.text_view(column::props);
      if (!props_text) return failing(props_text.error());
      // Only these two kinds are rendered from their props.
      const std::string_view props = block_type == "task" || block_type == "table" ? *props_text : std::string_view();
      const BlockHead block{place, *position, static_cast<std::uint32_t>(block_type.size())};
      head_piece.assign(reinterpret_cast<const char*>(&block), sizeof block);
      head_piece.append(block_type).append(props);
      renderer.add(place, head_piece);
      renderer.add(place, content);
      return {};
    };
    OV_CHECK(conn.each_row(all_blocks_sql(), {}, [&](const db::Row& row) -> db::StorageResult<void> {
      // An owner that is not text is no note's id.
      const auto owner_bytes = row.text_bytes(db::block_column::document_id);
      if (!owner_bytes) return {};
      if (*owner_bytes != owner) {
        owner.assign(*owner_bytes);
        const auto found = note_of_id.find(owner);
        note = found == note_of_id.end() ? std::nullopt : std::optional(found->second);
      }
      if (!note || notes[*note].unreadable_block) return {};
      if (auto handed = hand_over(*note, row); !handed) notes[*note].unreadable_block = handed.error();
      return {};
    }));
    renderer.finish();
  }
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (failed_rendering[i]) notes[i].unreadable_block = std::move(failed_rendering[i]);
  }

  // Grouped by note, each note's in stored order: a count of each note's
  // blocks, then each block put after those before it.
  for (const RenderedBlock& block : as_stored) ++notes[block.note].end_block;
  std::size_t next = 0;
  for (NoteToExport& note : notes) {
    note.first_block = next;
    next += note.end_block;
    note.end_block = note.first_block;
  }
  rendered.blocks.resize(as_stored.size());
  for (const RenderedBlock& block : as_stored) rendered.blocks[notes[block.note].end_block++] = block;
  return rendered;
}

// The notes' places in the export's order: lower(title), equal keys in the
// order they were stored (the order of the list).
std::vector<std::uint32_t> title_order(const std::vector<NoteToExport>& notes) {
  std::vector<std::uint32_t> order(notes.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) {
    if (const int by_key = notes[a].order_key.compare(notes[b].order_key); by_key != 0) return by_key < 0;
    return a < b;
  });
  return order;
}

// The path of each folder the notes are in, or why it cannot be made; nothing
// changes them while the lock is held.
using FolderPaths = std::unordered_map<std::string, db::StorageResult<std::string>>;

FolderPaths read_folder_paths(db::Connection& conn, const std::vector<NoteToExport>& notes) {
  FolderPaths paths;
  for (const NoteToExport& note : notes) {
    if (note.folder_id && !paths.contains(*note.folder_id)) {
      paths.emplace(*note.folder_id, db::folder_path(conn, note.folder_id));
    }
  }
  return paths;
}

// Each note's path, by its place in the list: given in the export's order,
// so the first of names that clash ignoring letter case keeps its name. The
// export ends at the first note whose folder has no path, so no path is made
// from there on.
std::vector<std::string> paths_in_title_order(const std::vector<NoteToExport>& notes,
                                              const std::vector<std::uint32_t>& order,
                                              const FolderPaths& folder_paths) {
  std::vector<std::string> paths(notes.size());
  std::unordered_set<std::string> used;  // the paths given, lower-cased
  used.reserve(notes.size());
  const std::string no_folder;
  for (const std::uint32_t place : order) {
    const NoteToExport& note = notes[place];
    const std::string* folder = &no_folder;
    if (note.folder_id) {
      const auto& found = folder_paths.at(*note.folder_id);
      if (!found) break;
      folder = &*found;
    }
    const std::string base = db::sanitize_file_name(note.title);
    std::string path = file_path(*folder, db::file_name_with_suffix(base, ".md"));
    std::string key = text::lower_case(path);
    for (int counter = 2; used.contains(key); ++counter) {
      path = file_path(*folder, db::file_name_with_suffix(base, " (" + std::to_string(counter) + ").md"));
      key = text::lower_case(path);
    }
    used.insert(std::move(key));
    paths[place] = std::move(path);
  }
  return paths;
}

// Room for the vault's text with some to spare (the size of the file, which
// holds every note and block; never more than half the machine's memory).
std::size_t room_for_vault(db::Connection& conn) {
  const auto file_bytes = conn.query_one("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()",
                                         {}, [](const db::Row& row) { return row.int64(0); });
  const auto bytes = static_cast<std::size_t>(file_bytes && *file_bytes > 0 ? *file_bytes : 0);
  const auto memory =
      static_cast<std::size_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(::sysconf(_SC_PAGE_SIZE));
  return std::min(bytes + bytes / 8 + 4096, memory / 2);
}

}  // namespace

db::StorageResult<void> visit_notes_markdown(db::Database& database,
                                             const std::function<void(const MarkdownExportView&)>& visit) {
  return database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
    // One read transaction: one state of the file for every statement, and
    // the file locked once for the whole run rather than once per statement.
    OV_TRY(auto reading, db::Transaction::begin(conn));
    OV_TRY(std::vector<NoteToExport> notes, read_notes(conn));
    const std::vector<std::uint32_t> order = title_order(notes);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
      notes[order[rank]].stretch = static_cast<std::uint32_t>(rank * kStretches / order.size());
    }
    // The notes' paths depend on their titles and folders alone: they are
    // made on a thread of their own while the blocks are read.
    const FolderPaths folder_paths = read_folder_paths(conn, notes);
    std::vector<std::string> paths;
    auto read = [&] {
      const std::jthread path_maker([&] { paths = paths_in_title_order(notes, order, folder_paths); });
      return render_blocks(conn, notes, room_for_vault(conn));
    }();
    OV_TRY(RenderedBlocks rendered, std::move(read));

    std::string assembled;  // the text of a note whose pieces are apart or out of order
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
      const NoteToExport& note = notes[order[rank]];
      if (rank > 0 && notes[order[rank - 1]].stretch != note.stretch) {
        // The stretch before is handed on whole: its text goes back to the
        // system now, as the answer grows.
        std::string().swap(rendered.stretches[notes[order[rank - 1]].stretch]);
      }
      if (note.unreadable_block) return std::unexpected(*note.unreadable_block);
      // Its blocks by position, equal positions in stored order (each
      // rendering depends on its block alone).
      const auto blocks = std::span(rendered.blocks).subspan(note.first_block, note.end_block - note.first_block);
      if (!std::ranges::is_sorted(blocks, {}, &RenderedBlock::position)) {
        std::ranges::stable_sort(blocks, {}, &RenderedBlock::position);
      }
      const std::string& text = rendered.stretches[note.stretch];
      std::string_view markdown = note.head;
      if (!blocks.empty()) {
        const bool one_run = std::ranges::adjacent_find(blocks, [](const RenderedBlock& a, const RenderedBlock& b) {
                               return a.end != b.begin;
                             }) == blocks.end();
        if (one_run) {
          markdown = std::string_view(text).substr(blocks.front().begin, blocks.back().end - blocks.front().begin);
        } else {
          assembled.clear();
          for (const RenderedBlock& block : blocks) assembled.append(text, block.begin, block.end - block.begin);
          markdown = assembled;
        }
      }

      if (note.folder_id) {
        if (const auto& folder = folder_paths.at(*note.folder_id); !folder) return std::unexpected(folder.error());
      }
      visit(MarkdownExportView{note.id, paths[order[rank]], markdown});
    }
    OV_CHECK(reading.commit());
    return {};
  });
}

std::size_t vault_export_room(db::Database& database) { return database.locked(room_for_vault); }

db::StorageResult<std::vector<MarkdownExport>> export_notes_markdown(db::Database& database) {
  std::vector<MarkdownExport> entries;
  OV_CHECK(visit_notes_markdown(database, [&](const MarkdownExportView& entry) {
    entries.push_back({std::string(entry.id), std::string(entry.path), std::string(entry.markdown)});
  }));
  return entries;
}

void write_json(std::string& out, const MarkdownExportView& entry) {
  json::ObjectWriter(out).field("id", entry.id).field("path", entry.path).field("markdown", entry.markdown).end();
}

}  // namespace markdown

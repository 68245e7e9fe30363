#include "markdown/vault_export.h"

#include <unistd.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/try.h"
#include "database/folder_paths.h"
#include "database/core/json_columns.h"
#include "json/writer.h"
#include "markdown/note_markdown.h"
#include "text/case.h"
#include "text/lower_case.h"

namespace markdown {
namespace {

// The live notes in the order they were stored, with their rowids: one pass
// through the notes table, rather than a seek into it for each note in
// title order.
constexpr std::string_view kLiveNotes =
    "SELECT id, title, content, folder_id, tags, created_at, updated_at, template_id, is_favorite, is_daily, "
    "deleted_at, properties, aliases, rowid FROM documents WHERE deleted_at IS NULL ORDER BY rowid";
constexpr int kNoteRowid = 13;
// The same notes in the export's order, read only to find which of them
// the export fails on first when a note's row cannot be read.
constexpr std::string_view kLiveNotesByTitle =
    "SELECT id, title, content, folder_id, tags, created_at, updated_at, template_id, is_favorite, is_daily, "
    "deleted_at, properties, aliases FROM documents WHERE deleted_at IS NULL ORDER BY lower(title), rowid";
// The rowids of every live note's blocks, note by note as stored and each
// note's in stored order, from the block index alone (it holds the rowids):
// no block row is visited.
constexpr std::string_view kBlockRowids =
    "SELECT d.rowid, b.rowid FROM documents d JOIN blocks b ON b.document_id = d.id WHERE d.deleted_at IS NULL "
    "ORDER BY d.rowid, b.rowid";
// A run of a note's blocks with consecutive rowids, in stored order: one seek
// into the blocks table, then its rows as they lie. Only the columns the
// rendering reads.
constexpr std::string_view kBlockRun =
    "SELECT block_type, content, props, position FROM blocks WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid";

// A live note as the first pass reads it: what its entry needs beside its
// blocks, its front matter already written.
struct NoteToExport {
  std::int64_t rowid = 0;
  // lower(title) as the engine lowers it: ASCII letters only.
  std::string order_key;
  std::string id;
  std::string title;
  std::optional<std::string> folder_id;
  std::string head;
  // Its blocks' rowids: [first_block, end_block) of the list of rowids.
  std::size_t first_block = 0;
  std::size_t end_block = 0;
};

// One block's rendering inside the note's text, with the block's position.
struct RenderedBlock {
  std::int32_t position = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

std::string file_path(const std::string& folder_path, const std::string& file_name) {
  return folder_path.empty() ? file_name : folder_path + "/" + file_name;
}

// The live notes as stored, each with its front matter and the rowids of its
// blocks. A note whose row cannot be read fails the export as it would when
// the notes are read in title order: the first such note in that order.
db::StorageResult<std::vector<NoteToExport>> read_notes(db::Connection& conn, std::vector<std::int64_t>& block_rowids) {
  std::vector<NoteToExport> notes;
  std::optional<db::StorageError> unreadable;
  OV_CHECK(conn.each_row_while(kLiveNotes, {}, [&](const db::Row& row) -> db::StorageResult<bool> {
    auto document = db::view_document_row(row);
    if (!document) {
      unreadable = document.error();
      return false;
    }
    NoteToExport& note = notes.emplace_back();
    OV_TRY(note.rowid, row.int64(kNoteRowid));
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
  // Both lists are in rowid order of the notes: each rowid pair is the
  // next note's or a later one's.
  std::size_t next = 0;
  OV_CHECK(conn.each_row(kBlockRowids, {}, [&](const db::Row& row) -> db::StorageResult<void> {
    OV_TRY(const std::int64_t note_rowid, row.int64(0));
    OV_TRY(const std::int64_t block_rowid, row.int64(1));
    while (next < notes.size() && notes[next].rowid < note_rowid) ++next;
    if (next == notes.size() || notes[next].rowid != note_rowid) return {};
    if (notes[next].first_block == notes[next].end_block) notes[next].first_block = block_rowids.size();
    block_rowids.push_back(block_rowid);
    notes[next].end_block = block_rowids.size();
    return {};
  }));
  return notes;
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

}  // namespace

db::StorageResult<void> visit_notes_markdown(db::Database& database,
                                             const std::function<void(const MarkdownExport&)>& visit) {
  return database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
    // One read transaction: one state of the file for every statement, and
    // the file locked once for the whole run rather than once per statement.
    OV_TRY(auto reading, db::Transaction::begin(conn));
    std::vector<std::int64_t> block_rowids;
    OV_TRY(const std::vector<NoteToExport> notes, read_notes(conn, block_rowids));

    std::unordered_set<std::string> used;  // the paths given, lower-cased
    used.reserve(notes.size());
    // Folder paths met so far; nothing changes them while the lock is held.
    std::unordered_map<std::string, std::string> folder_paths;
    const auto path_of_folder = [&](const std::optional<std::string>& id) -> db::StorageResult<std::string> {
      if (!id) return std::string();
      if (const auto known = folder_paths.find(*id); known != folder_paths.end()) return known->second;
      OV_TRY(std::string path, db::folder_path(conn, id));
      return folder_paths.emplace(*id, std::move(path)).first->second;
    };

    // The note's text: its head, then each block rendered straight from its
    // row as the row comes, in stored order; put in position order at the
    // end when the stored order is not already that (each rendering depends
    // on its block alone). The buffers are kept from note to note.
    std::string text;
    std::vector<RenderedBlock> rendered;
    bool in_position_order = true;
    MarkdownExport entry;
    const auto render_block = [&](const db::Row& row) -> db::StorageResult<void> {
      OV_TRY(const std::string_view block_type, row.text_view(0));
      OV_TRY(const std::string_view content, row.text_view(1));
      OV_TRY(const std::int32_t position, row.int32(3));
      json::Value props = json::Object{};
      if (block_type == "task" || block_type == "table") {
        OV_TRY(const std::string_view props_text, row.text_view(2));
        props = db::json_value_or(props_text, nullptr);
      }
      if (!rendered.empty() && position < rendered.back().position) in_position_order = false;
      const std::size_t begin = text.size();
      append_block_markdown(text, block_type, content, props);
      rendered.push_back({position, begin, text.size()});
      return {};
    };

    for (const std::uint32_t place : title_order(notes)) {
      const NoteToExport& note = notes[place];
      text.assign(note.head);
      rendered.clear();
      in_position_order = true;
      // The blocks in runs of consecutive rowids, each run read in one go.
      for (std::size_t run = note.first_block; run < note.end_block;) {
        std::size_t run_end = run + 1;
        while (run_end < note.end_block && block_rowids[run_end] == block_rowids[run_end - 1] + 1) ++run_end;
        OV_CHECK(conn.each_row(kBlockRun, {block_rowids[run], block_rowids[run_end - 1]}, render_block));
        run = run_end;
      }

      // Paths are given in the export's order, so the first of clashing
      // names keeps it.
      OV_TRY(const std::string folder, path_of_folder(note.folder_id));
      const std::string base = db::sanitize_file_name(note.title);
      std::string path = file_path(folder, db::file_name_with_suffix(base, ".md"));
      std::string key = text::lower_case(path);
      for (int counter = 2; used.contains(key); ++counter) {
        path = file_path(folder, db::file_name_with_suffix(base, " (" + std::to_string(counter) + ").md"));
        key = text::lower_case(path);
      }
      used.insert(std::move(key));
      entry.id = note.id;
      entry.path = std::move(path);
      if (in_position_order) {
        // The text is handed over as it is and taken back for the next note.
        entry.markdown.swap(text);
        visit(entry);
        entry.markdown.swap(text);
      } else {
        std::ranges::stable_sort(rendered, {}, &RenderedBlock::position);
        entry.markdown.assign(text, 0, note.head.size());
        for (const RenderedBlock& r : rendered) entry.markdown.append(text, r.begin, r.end - r.begin);
        visit(entry);
      }
    }
    OV_CHECK(reading.commit());
    return {};
  });
}

std::size_t vault_export_room(db::Database& database) {
  const auto file_bytes = database.locked([](db::Connection& conn) {
    return conn.query_one("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()", {},
                          [](const db::Row& row) { return row.int64(0); });
  });
  const auto bytes = static_cast<std::size_t>(file_bytes && *file_bytes > 0 ? *file_bytes : 0);
  const auto memory =
      static_cast<std::size_t>(::sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(::sysconf(_SC_PAGE_SIZE));
  return std::min(bytes + bytes / 8 + 4096, memory / 2);
}

db::StorageResult<std::vector<MarkdownExport>> export_notes_markdown(db::Database& database) {
  std::vector<MarkdownExport> entries;
  OV_CHECK(visit_notes_markdown(database, [&](const MarkdownExport& entry) { entries.push_back(entry); }));
  return entries;
}

void write_json(std::string& out, const MarkdownExport& entry) {
  json::ObjectWriter(out).field("id", entry.id).field("path", entry.path).field("markdown", entry.markdown).end();
}

}  // namespace markdown

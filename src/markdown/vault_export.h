// The whole vault as Markdown files: every live note with its front matter,
// under a relative path made of its folder path and a file-safe name.
//
// Command bodies:
//   export_all_markdown  -> visit_notes_markdown
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace markdown {

struct MarkdownExport {
  std::string id;
  // Folder names from the root down and the file name, joined with "/";
  // always ending in ".md". Its segments are file-safe names, so none is
  // empty, "." or "..", and none holds a "/".
  std::string path;
  std::string markdown;

  bool operator==(const MarkdownExport&) const = default;
};

// One entry with its texts where the export holds them, valid only during
// the call that hands it on.
struct MarkdownExportView {
  std::string_view id;
  std::string_view path;
  std::string_view markdown;
};

// The live notes by lower(title), holding the lock for the whole run (one
// consistent view of the vault). Paths that would clash ignoring letter case
// get " (2)", " (3)", ... after the name. Each note is handed to `visit` as it
// is made, in that order, and not kept: the caller writes it where it goes,
// so a vault of hundreds of megabytes is held about once. Any storage failure
// ends the export (the caller drops what it was handed).
db::StorageResult<void> visit_notes_markdown(db::Database& database,
                                             const std::function<void(const MarkdownExportView&)>& visit);
// Room enough for the export's JSON text in most vaults, from the size of the
// database file, which holds every note and block (a guess; never more than
// half the machine's memory).
std::size_t vault_export_room(db::Database& database);

// For tests: the same notes as a list.
db::StorageResult<std::vector<MarkdownExport>> export_notes_markdown(db::Database& database);

void write_json(std::string& out, const MarkdownExportView& entry);

}  // namespace markdown

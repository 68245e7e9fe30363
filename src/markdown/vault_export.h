// The whole vault as Markdown files: every live note with its front matter,
// under a relative path made of its folder path and a file-safe name.
//
// Command bodies:
//   export_all_markdown  -> export_notes_markdown
#pragma once

#include <string>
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

// The live notes by lower(title), holding the lock for the whole run (one
// consistent view of the vault). Paths that would clash ignoring letter case
// get " (2)", " (3)", ... after the name. Any storage failure ends the export
// with no partial list.
db::StorageResult<std::vector<MarkdownExport>> export_notes_markdown(db::Database& database);

void write_json(std::string& out, const MarkdownExport& entry);

}  // namespace markdown

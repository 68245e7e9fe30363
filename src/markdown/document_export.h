// One note as Markdown, headed by its title line (no front matter).
//
// Command bodies:
//   export_document_to_markdown  -> export_document_markdown
#pragma once

#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"

namespace markdown {

// The note (a note in the trash too) and its blocks, each read under its own
// hold of the lock, rendered. Messages: "Failed to get document: " and the
// cause, "Document not found", "Failed to get blocks: " and the cause.
ov::Outcome<std::string> export_document_markdown(db::Database& database, std::string_view id);

}  // namespace markdown

// Markdown in: one new note from a Markdown text, its front matter read for
// aliases and properties and its body for typed blocks.
//
// Command bodies:
//   import_markdown  -> import_markdown_and_link
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "markdown/markdown_blocks.h"

namespace markdown {

// The note a text gives, before it is stored.
struct ImportedNote {
  std::string title;
  json::Value properties = json::Object{};
  std::vector<std::string> aliases;  // cleaned; none when the cleaning refused them
  std::vector<PendingBlock> blocks;  // never empty
};

// The title is `title` trimmed; a first level-1 heading gives it instead
// (and is dropped) when `title` is blank or equals it ignoring ASCII case;
// "Untitled" when still empty. Never fails.
ImportedNote read_markdown_note(std::string_view title, std::string_view markdown);

// Stores the read note (new ids, the current time, no tags) and its blocks in
// one transaction, so a failure stores nothing: "Failed to import markdown: "
// and the cause. A folder id of no folder is refused by the store. The file
// is taken and let go once read, so a long one is not held beside its blocks.
ov::Outcome<db::Document> import_markdown_note(db::Database& database, std::string_view title, std::string markdown,
                                               const std::optional<std::string>& folder_id);

// The import, then the new note's link rebuild; the rebuild's failure text
// answers when it fails (the note stays stored).
ov::Outcome<db::Document> import_markdown_and_link(db::Database& database, std::string_view title, std::string markdown,
                                                   const std::optional<std::string>& folder_id);

}  // namespace markdown

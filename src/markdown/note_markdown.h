// A note in the Markdown note format: a head (front matter, or a "# Title"
// line) and one rendering per block, every line ending in a line feed.
#pragma once

#include <string>
#include <vector>

#include "database/note_records.h"

namespace markdown {

enum class Head { FrontMatter, TitleLine };

// Blocks are written flat in the order given, without empty lines between
// them; a content with line breaks continues on the next lines unprefixed.
// Never fails: malformed props only change what is written.
std::string render_note_markdown(const db::Document& document, const std::vector<db::Block>& blocks, Head head);

}  // namespace markdown

// A note in the Markdown note format: a head (front matter, or a "# Title"
// line) and one rendering per block, every line ending in a line feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/note_records.h"

namespace markdown {

enum class Head { FrontMatter, TitleLine };

// Blocks are written flat in the order given, without empty lines between
// them; a content with line breaks continues on the next lines unprefixed.
// Never fails: malformed props only change what is written.
std::string render_note_markdown(const db::Document& document, const std::vector<db::Block>& blocks, Head head);

// The two parts the renderer writes, for a caller that has the blocks one by
// one: the head, and one block's rendering (which depends on that block
// alone; `props` is read only for "task" and "table").
void append_note_head(std::string& out, const db::Document& document, Head head);
void append_note_head(std::string& out, const db::DocumentView& document, Head head);
void append_block_markdown(std::string& out, std::string_view block_type, std::string_view content,
                           const json::Value& props);

}  // namespace markdown

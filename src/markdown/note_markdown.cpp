/*
 * Writes a note as Markdown text: a head, either front matter or a title line, and then the blocks
 * in the order given. Each helper appends to one output string owned by the caller, so the head
 * must be appended before the blocks. The head is a template behind two overloads, which gives a
 * full record and a row view the same text. Property values are spelled so that the front-matter
 * reader can turn them back into the same kinds of value.
 */
#include "markdown/note_markdown.h"

#include <string_view>

#include "json/writer.h"
#include "tables/markdown_table_writer.h"
#include "tables/table_props.h"
#include "text/whitespace.h"

namespace markdown {
namespace {

// Gives a line such as "tags: [a, b]" with the items as they stand; an empty list writes no line
// at all.
void append_list_line(std::string& out, std::string_view key, const std::vector<std::string>& items) {
  if (items.empty()) return;
  out.append(key).append(": [");
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(", ");
    out.append(items[i]);
  }
  out.append("]\n");
}

// A front-matter text value: backslashes doubled, then each double quote
// escaped, between double quotes.
void append_quoted_value(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    // One pass gives the same result as the two steps above, because each source character is
    // looked at once: a backslash followed by a quote becomes three backslashes and a quote.
    if (c == '\\') {
      out.append("\\\\");
    } else if (c == '"') {
      out.append("\\\"");
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

// One property line, or nothing for a value that is null, a list or an object.
void append_property(std::string& out, std::string_view key, const json::Value& value) {
  if (!value.is_bool() && !value.is_number() && !value.is_string()) return;
  out.push_back('"');
  for (const char c : key) {
    // Quotes are dropped from a key, not escaped, because the reader strips quotes from a key's
    // ends and undoes no escapes there.
    if (c != '"') out.push_back(c);
  }
  out.append("\": ");
  if (value.is_string()) {
    append_quoted_value(out, value.as_string());
  } else {
    json::write(out, value);  // true, false, or the number as the JSON writer spells it
  }
  out.push_back('\n');
}

// For a note as its record holds it or as its row is viewed in place.
template <class Note>
void append_front_matter(std::string& out, const Note& note) {
  out.append("---\ntitle: \"");
  for (const char c : note.title) {
    if (c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.append("\"\n");
  append_list_line(out, "tags", note.tags);
  append_list_line(out, "aliases", note.aliases);
  out.append("created: ").append(note.created_at).append("\n");
  out.append("updated: ").append(note.updated_at).append("\n");
  // as_object is reached only when the properties are an object; otherwise the head simply has no
  // property lines.
  if (note.properties.is_object()) {
    for (const auto& [key, value] : note.properties.as_object()) append_property(out, key, value);
  }
  out.append("---\n\n");
}

// A missing "completed" or one that isn't a boolean counts as not done, so the task gets an empty
// box.
bool is_completed_task(const json::Value& props) {
  const json::Value* completed = props.find("completed");
  return completed && completed->is_bool() && completed->as_bool();
}

// Every numbered item gets "1. ": Markdown renderers count up by themselves, and the block reader
// discards the number. Types not named here, "text" among them, get no prefix.
std::string_view line_prefix(std::string_view type, const json::Value& props) {
  if (type == "heading1") return "# ";
  if (type == "heading2") return "## ";
  if (type == "heading3") return "### ";
  if (type == "bulletList") return "- ";
  if (type == "numberedList") return "1. ";
  if (type == "task") return is_completed_task(props) ? "- [x] " : "- [ ] ";
  if (type == "quote" || type == "callout") return "> ";
  return "";
}

template <class Note>
void append_head(std::string& out, const Note& note, Head head) {
  if (head == Head::FrontMatter) {
    append_front_matter(out, note);
  } else {
    out.append("# ").append(note.title).append("\n\n");
  }
}

}  // namespace

void append_note_head(std::string& out, const db::Document& document, Head head) { append_head(out, document, head); }

void append_note_head(std::string& out, const db::DocumentView& document, Head head) {
  append_head(out, document, head);
}

// Each branch ends its block with exactly one line feed of its own, so blocks can be appended one
// after another without a separator.
void append_block_markdown(std::string& out, std::string_view block_type, std::string_view content,
                           const json::Value& props) {
  if (block_type == "code") {
    out.append("```\n").append(content).append("\n```\n");
  } else if (block_type == "divider") {
    out.append("---\n");
  } else if (block_type == "table") {
    // A table is written from its props and `content` is ignored. Trailing white space is trimmed
    // so that the single line feed below ends it like other blocks.
    out.append(text::trim_end(tables::markdown_table_from_table_data(tables::table_data_from_props(props))));
    out.push_back('\n');
  } else {
    out.append(line_prefix(block_type, props)).append(content).push_back('\n');
  }
}

std::string render_note_markdown(const db::Document& document, const std::vector<db::Block>& blocks, Head head) {
  std::string out;
  // An estimate that saves regrowing the string: 256 bytes for the head and 16 per block for
  // prefix and line feed. A longer result, such as a wide table, still fits by growing.
  std::size_t size = document.title.size() + 256;
  for (const db::Block& block : blocks) size += block.content.size() + 16;
  out.reserve(size);
  append_note_head(out, document, head);
  for (const db::Block& block : blocks) append_block_markdown(out, block.block_type, block.content, block.props);
  return out;
}

}  // namespace markdown

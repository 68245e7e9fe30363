#include "markdown/markdown_blocks.h"

#include <algorithm>
#include <optional>
#include <span>

#include "tables/markdown_table_reader.h"
#include "tables/markdown_table_writer.h"
#include "tables/table_props.h"
#include "text/whitespace.h"

namespace markdown {
namespace {

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool is_fence(std::string_view t) { return t.size() >= 3 && t.starts_with("```"); }

bool is_divider(std::string_view t) {
  if (t.size() < 3 || (t[0] != '*' && t[0] != '-' && t[0] != '_')) return false;
  return t.find_first_not_of(t[0]) == std::string_view::npos;
}

// The level and text of an ATX heading line, or none.
std::optional<std::pair<int, std::string_view>> heading_of(std::string_view t) {
  const std::size_t hashes = std::min(t.find_first_not_of('#'), t.size());
  if (hashes < 1 || hashes > 6 || hashes >= t.size() || t[hashes] != ' ') return std::nullopt;
  std::string_view text = text::trim(t.substr(hashes + 1));
  while (text.ends_with('#')) text.remove_suffix(1);
  text = text::trim_end(text);
  if (text.empty()) return std::nullopt;
  return std::pair{std::min<int>(static_cast<int>(hashes), 3), text};
}

bool is_item_marker(std::string_view t) { return t.starts_with("- ") || t.starts_with("* ") || t.starts_with("+ "); }

// "- [ ] text" or "- [x] text": (completed, text), or none.
std::optional<std::pair<bool, std::string_view>> task_of(std::string_view t) {
  if (!is_item_marker(t)) return std::nullopt;
  const std::string_view rest = t.substr(2);
  if (!rest.starts_with('[')) return std::nullopt;
  const std::size_t close = rest.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view mark = text::trim(rest.substr(1, close - 1));
  if (!mark.empty() && mark != "x" && mark != "X") return std::nullopt;
  return std::pair{!mark.empty(), text::trim(rest.substr(close + 1))};
}

// The text after "12. " or "3) ", or none.
std::optional<std::string_view> numbered_item_of(std::string_view t) {
  const std::size_t digits = std::min(t.find_first_not_of("0123456789"), t.size());
  if (digits < 1 || digits > 3) return std::nullopt;
  const std::string_view marker = t.substr(digits, 2);
  if (marker != ". " && marker != ") ") return std::nullopt;
  return t.substr(digits + 2);
}

std::string joined(const std::vector<std::string_view>& parts, char separator) {
  std::size_t size = 0;
  for (const auto part : parts) size += part.size() + 1;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.push_back(separator);
    out.append(parts[i]);
  }
  return out;
}

// `text` less its leading and trailing white space, cut where it lies: a
// long paragraph is not copied beside itself.
std::string trimmed_in_place(std::string text) {
  const std::string_view kept = text::trim(text);
  const std::size_t begin = static_cast<std::size_t>(kept.data() - text.data());
  text.resize(begin + kept.size());
  text.erase(0, begin);
  return text;
}

class BlockReader {
 public:
  std::vector<PendingBlock> read(std::string_view body) {
    const std::vector<std::string_view> lines = split_lines(body);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view raw = text::trim_end(lines[i]);
      const std::string_view t = text::trim_start(raw);
      if (code_) {
        if (is_fence(t)) {
          close_code();
        } else {
          code_->lines.push_back(raw);
        }
        continue;
      }
      i += read_line(std::span(lines).subspan(i), raw, t) - 1;
    }
    if (code_) close_code();
    flush();
    return std::move(blocks_);
  }

 private:
  struct OpenCode {
    std::string language;
    std::vector<std::string_view> lines;
  };

  void add(std::string block_type, std::string content, json::Value props = json::Object{}) {
    blocks_.push_back({std::move(block_type), std::move(content), std::move(props)});
    open_item_ = false;
  }
  // A list item or task: its wrapped lines, indented below it, continue it.
  void add_item(std::string block_type, std::string content, json::Value props = json::Object{}) {
    add(std::move(block_type), std::move(content), std::move(props));
    open_item_ = true;
  }

  static void flush_lines(std::vector<std::string_view>& lines, std::vector<PendingBlock>& blocks,
                          const char* block_type) {
    if (lines.empty()) return;
    std::string text = trimmed_in_place(joined(lines, ' '));
    lines.clear();
    if (!text.empty()) blocks.push_back({block_type, std::move(text), json::Object{}});
  }
  void flush_paragraph() { flush_lines(paragraph_, blocks_, "text"); }
  void flush_quote() { flush_lines(quote_, blocks_, "quote"); }
  void flush() {
    flush_paragraph();
    flush_quote();
    open_item_ = false;
  }

  void close_code() {
    std::string content = joined(code_->lines, '\n');
    content.resize(text::trim_end(content).size());  // in place: a long block is not copied
    json::Value props = json::Object{};
    if (!code_->language.empty()) props.as_object().emplace("language", code_->language);
    add("code", std::move(content), std::move(props));
    code_.reset();
  }

  // Reads the line `rest[0]` (without trailing white space: `raw`; trimmed:
  // `t`) outside a code block; answers how many lines it used (more than one
  // for a table).
  std::size_t read_line(std::span<const std::string_view> rest, std::string_view raw, std::string_view t) {
    if (is_fence(t)) {
      flush();
      const std::size_t ticks = t.find_first_not_of('`');
      code_ =
          OpenCode{std::string(text::trim(ticks == std::string_view::npos ? std::string_view() : t.substr(ticks))), {}};
      return 1;
    }
    if (t.empty()) {
      flush();
      return 1;
    }
    if (t.starts_with('|')) {
      if (auto table = tables::parse_markdown_table(rest)) {
        flush();
        add("table", std::string(text::trim_end(tables::markdown_table_from_table_data(table->table))),
            tables::table_props_json(table->table));
        return table->lines_used;
      }
    }
    if (is_divider(t)) {
      flush();
      add("divider", "");
      return 1;
    }
    if (auto heading = heading_of(t)) {
      flush();
      add("heading" + std::to_string(heading->first), std::string(heading->second));
      return 1;
    }
    if (auto task = task_of(t)) {
      flush();
      json::Object props;
      props.emplace("completed", task->first);
      add_item("task", std::string(task->second), std::move(props));
      return 1;
    }
    if (is_item_marker(t)) {
      flush();
      if (const auto item = text::trim(t.substr(2)); !item.empty()) add_item("bulletList", std::string(item));
      return 1;
    }
    if (auto item = numbered_item_of(t)) {
      flush();
      if (const auto text = text::trim(*item); !text.empty()) add_item("numberedList", std::string(text));
      return 1;
    }
    if (t.starts_with('>')) {
      flush_paragraph();
      open_item_ = false;
      if (const auto quoted = text::trim_start(t.substr(1)); !quoted.empty()) quote_.push_back(quoted);
      return 1;
    }
    // A plain line indented under a list item or a quote is that block's
    // text wrapped onto the next line (as editors wrap it), not a paragraph
    // of its own. A line that starts at the margin begins a paragraph, as
    // it always has.
    const bool indented = raw.size() != t.size();
    if (indented && open_item_) {
      std::string& content = blocks_.back().content;
      if (!content.empty()) content.push_back(' ');
      content.append(t);
      return 1;
    }
    if (indented && !quote_.empty()) {
      quote_.push_back(t);
      return 1;
    }
    flush_quote();
    open_item_ = false;
    paragraph_.push_back(t);
    return 1;
  }

  std::vector<PendingBlock> blocks_;
  std::vector<std::string_view> paragraph_;
  std::vector<std::string_view> quote_;
  std::optional<OpenCode> code_;
  // Whether the last block added is a list item that an indented line goes on.
  bool open_item_ = false;
};

}  // namespace

std::vector<PendingBlock> parse_markdown_blocks(std::string_view body) { return BlockReader().read(body); }

}  // namespace markdown

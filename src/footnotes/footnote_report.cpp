/*
 * Finds footnote definitions and references in block text and reports them, with JSON output.
 * build_footnote_report goes over the blocks twice: the first pass gathers definitions, the second
 * numbers the references and looks up their texts, so a definition may stand after its first
 * reference. Both passes rely on parse_footnote_definition to tell definition lines from other
 * text. Unused labels are worked out last, once the notes are complete.
 */
#include "footnotes/footnote_report.h"

#include <algorithm>

#include "json/list_writer.h"
#include "json/writer.h"
#include "text/char_class.h"
#include "text/lines.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace footnotes {
namespace {

constexpr std::size_t kMaxLabelChars = 40;

bool is_label_char(char32_t c) { return c == U'-' || c == U'.' || c == U'_' || text::is_alphanumeric(c); }

bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::ranges::find(list, item) != list.end();
}

}  // namespace

bool is_footnote_label(std::string_view text) {
  if (text.empty()) return false;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Counts characters, not bytes, and stops at the 41st before decoding it; next_scalar moves i
    // on.
    if (++count > kMaxLabelChars || !is_label_char(text::next_scalar(text, i))) return false;
  }
  return true;
}

std::optional<std::pair<std::string, std::string>> parse_footnote_definition(std::string_view line) {
  const std::string_view rest = text::trim_start(line);
  if (!rest.starts_with("[^")) return std::nullopt;
  // In "[^a] and [^b]: x" the first "]:" stands after b, and the label "a] and [^b" fails the
  // check, so the line is no definition and its references count.
  const std::size_t close = rest.find("]:", 2);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view label = rest.substr(2, close - 2);
  if (!is_footnote_label(label)) return std::nullopt;
  return std::pair{std::string(label), std::string(text::trim(rest.substr(close + 2)))};
}

FootnoteReport build_footnote_report(const std::vector<db::Block>& blocks) {
  struct Definition {
    std::string label;
    std::string text;
  };
  std::vector<Definition> definitions;
  FootnoteReport report;

  for (const db::Block& block : blocks) {
    text::each_line(block.content, [&](std::string_view line) {
      auto definition = parse_footnote_definition(line);
      if (!definition) return;
      const bool known =
          std::ranges::any_of(definitions, [&](const Definition& d) { return d.label == definition->first; });
      // The first definition wins; later ones only put the label in duplicates, once however often
      // it recurs.
      if (!known) {
        definitions.push_back({std::move(definition->first), std::move(definition->second)});
      } else if (!contains(report.duplicates, definition->first)) {
        report.duplicates.push_back(std::move(definition->first));
      }
    });
  }

  auto reference = [&](std::string_view label, const db::Block& block) {
    // A label already noted keeps its number and block: "x[^b] y[^a] z[^b]" gives b number 1 and a
    // number 2.
    if (std::ranges::any_of(report.notes, [&](const Footnote& f) { return f.id == label; })) return;
    Footnote note{std::string(label), report.notes.size() + 1, {}, block.id};
    const auto defined = std::ranges::find_if(definitions, [&](const Definition& d) { return d.label == label; });
    if (defined != definitions.end()) {
      note.text = defined->text;
    } else {
      report.missing.emplace_back(label);
    }
    report.notes.push_back(std::move(note));
  };
  for (const db::Block& block : blocks) {
    text::each_line(block.content, [&](std::string_view line) {
      // A definition line is skipped whole, so a reference inside its text is not counted.
      if (parse_footnote_definition(line)) return;
      std::size_t from = 0;
      for (;;) {
        const std::size_t open = line.find("[^", from);
        if (open == std::string_view::npos) return;
        const std::size_t close = line.find(']', open + 2);
        if (close == std::string_view::npos) return;
        const std::string_view label = line.substr(open + 2, close - open - 2);
        if (is_footnote_label(label)) reference(label, block);
        // The scan goes on after the bracket even when the label is refused: in "[^a b] [^c]" only
        // c counts.
        from = close + 1;
      }
    });
  }

  for (const Definition& d : definitions) {
    if (std::ranges::none_of(report.notes, [&](const Footnote& f) { return f.id == d.label; })) {
      report.unused.push_back(d.label);
    }
  }
  return report;
}

void write_json(std::string& out, const Footnote& footnote) {
  json::ObjectWriter(out)
      .field("id", footnote.id)
      .field("number", footnote.number)
      .field("text", footnote.text)
      .field("block_id", footnote.block_id)
      .end();
}

void write_json(std::string& out, const FootnoteReport& report) {
  json::ObjectWriter w(out);
  json::write_json_list(w.key("notes"), report.notes);
  w.field("missing", report.missing).field("unused", report.unused).field("duplicates", report.duplicates).end();
}

}  // namespace footnotes

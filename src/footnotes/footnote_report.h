// Footnotes written the common Markdown way: a reference "[^label]" anywhere
// in the text and, on a line of its own, a definition "[^label]: text". The
// report numbers the footnotes in the order of their first reference and names
// the labels that are referenced but not defined, defined but not referenced,
// and defined more than once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/note_records.h"

namespace footnotes {

struct Footnote {
  std::string id;            // the label
  std::uint64_t number = 0;  // 1 for the first label referenced
  std::string text;          // the first definition's text; empty when none
  std::string block_id;      // the block of the first reference

  bool operator==(const Footnote&) const = default;
};

struct FootnoteReport {
  std::vector<Footnote> notes;
  std::vector<std::string> missing;     // referenced, never defined; by first reference
  std::vector<std::string> unused;      // defined, never referenced; by first definition
  std::vector<std::string> duplicates;  // defined more than once; by second definition

  bool operator==(const FootnoteReport&) const = default;
};

// 1 to 40 characters, each a letter or digit of any script (Alphabetic, or a
// number of category Nd, Nl or No) or one of "-", "." and "_".
bool is_footnote_label(std::string_view text);

// (label, text trimmed) when the line, after its leading white space, is
// "[^label]:" followed by the text; none otherwise.
std::optional<std::pair<std::string, std::string>> parse_footnote_definition(std::string_view line);

// The report of the blocks' contents, blocks in position order, each cut into
// lines at line feeds (a carriage return before one belongs to the break).
FootnoteReport build_footnote_report(const std::vector<db::Block>& blocks);

void write_json(std::string& out, const Footnote& footnote);
void write_json(std::string& out, const FootnoteReport& report);

}  // namespace footnotes

/*
 * Turns stored version rows into records and writes the answers as JSON. The blocks text is read
 * in two ways: a listing forgives text it cannot parse and shows the version without blocks, while
 * a restore fails the whole row. Both ways parse through the one table of block fields, and the
 * summary of a fresh snapshot and that of a listed row come from the same function, so they agree.
 */
#include "database/version_records.h"

#include "base/format.h"
#include "base/try.h"
#include "json/record_reader.h"
#include "json/writer.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace db {

// A block as a version stores it ("struct Block" in faults): every field
// required but `parent_id` (absent or null: no parent); `props` takes any
// value, null included. Found by argument lookup from the record reader.
const json::Record<Block>& json_record(std::type_identity<Block>);
const json::Record<Block>& json_record(std::type_identity<Block>) {
  // Built once, on the first call. The order of the entries is also the order of the values in the
  // array form, so moving one would misread text stored that way.
  static const json::Record<Block> record{"Block",
                                          {
                                              json::required("id", &Block::id),
                                              json::required("document_id", &Block::document_id),
                                              json::required("block_type", &Block::block_type),
                                              json::required("content", &Block::content),
                                              json::required("position", &Block::position),
                                              json::optional("parent_id", &Block::parent_id),
                                              json::required("props", &Block::props),
                                          }};
  return record;
}

namespace {

// The start of the version's text: non-blank block contents joined with one
// blank, every run of white space made one blank, cut at kPreviewLength
// characters (blanks before the cut dropped) and ended with an ellipsis.
std::string preview_of(const std::vector<Block>& blocks) {
  std::string joined;
  for (const Block& block : blocks) {
    if (text::is_blank(block.content)) continue;
    // Keeps the last word of one block apart from the first word of the next.
    if (!joined.empty()) joined.push_back(' ');
    joined.append(block.content);
  }
  // White space is collapsed before counting, so the limit applies to what is shown. For 159 x's
  // and two blanks, then "yyy", the text has 163 characters; the cut at 160 ends in a blank, which
  // is dropped before the ellipsis.
  std::string text = text::collapse_white_space(joined);
  if (text::count_scalars(text) <= kPreviewLength) return text;
  std::string cut(text::trim_end(text::take_scalars(text, kPreviewLength)));
  cut.append("\u2026");
  return cut;
}

}  // namespace

DocumentVersionSummary summarize_version_blocks(std::string id, std::string document_id, std::string title,
                                                std::string reason, std::string created_at,
                                                const std::vector<Block>& blocks) {
  DocumentVersionSummary summary;
  summary.id = std::move(id);
  summary.document_id = std::move(document_id);
  summary.title = std::move(title);
  summary.reason = std::move(reason);
  summary.created_at = std::move(created_at);
  summary.block_count = blocks.size();
  // Counts the raw contents, white space included: "Hello" and "  world\n\nagain " give 5 + 15 =
  // 20, though their preview has 17 characters.
  for (const Block& block : blocks) summary.char_count += text::count_scalars(block.content);
  summary.preview = preview_of(blocks);
  return summary;
}

// Drops the parser's fault and keeps only the difference between unreadable text (none) and a
// readable "[]" (an empty list).
std::optional<std::vector<Block>> read_stored_blocks(std::string_view text) {
  auto blocks = json::from_text<std::vector<Block>>(text);
  if (!blocks) return std::nullopt;
  return std::move(*blocks);
}

// The indexes follow VERSION_SUMMARY_COLUMNS, which leaves out the note's id because the caller
// already has it. A column that cannot be read as text still fails the row; only the parsing of
// the blocks is forgiven.
StorageResult<DocumentVersionSummary> map_version_summary_row(const Row& row, std::string_view document_id) {
  OV_TRY(std::string id, row.text(0));
  OV_TRY(std::string title, row.text(1));
  OV_TRY(std::string reason, row.text(2));
  OV_TRY(const std::string blocks, row.text(3));
  OV_TRY(std::string created_at, row.text(4));
  // One version with unreadable blocks therefore shows zero counts and an empty preview instead of
  // failing the whole list.
  return summarize_version_blocks(std::move(id), std::string(document_id), std::move(title), std::move(reason),
                                  std::move(created_at), read_stored_blocks(blocks).value_or(std::vector<Block>{}));
}

namespace {

// The value of one JSON column of a version, or why it cannot be read.
template <class T, class Read>
StorageResult<T> version_column(const Row& row, int index, std::string_view what, Read read) {
  // A failure to read the column passes through unchanged; only a parse failure is worded with the
  // column's name.
  OV_TRY(const std::string text, row.text(index));
  auto value = read(text);
  if (!value) return storage_failure(ov::format("the version's {} cannot be read: {}", what, value.error().text()));
  return std::move(*value);
}

}  // namespace

// The indexes follow DOCUMENT_VERSION_COLUMNS, so the two must change together. The first failing
// column ends the mapping and the half-filled record is dropped.
StorageResult<DocumentVersion> map_document_version_row(const Row& row) {
  DocumentVersion v;
  OV_TRY(v.id, row.text(0));
  OV_TRY(v.document_id, row.text(1));
  OV_TRY(v.title, row.text(2));
  OV_TRY(v.tags, version_column<std::vector<std::string>>(row, 3, "tags", json::from_text<std::vector<std::string>>));
  // Any JSON value is accepted here, not only an object.
  OV_TRY(v.properties, version_column<json::Value>(row, 4, "properties", json::parse));
  OV_TRY(v.blocks, version_column<std::vector<Block>>(row, 5, "blocks", json::from_text<std::vector<Block>>));
  OV_TRY(v.reason, row.text(6));
  OV_TRY(v.created_at, row.text(7));
  return v;
}

void write_json(std::string& out, const DocumentVersionSummary& s) {
  json::ObjectWriter(out)
      .field("id", s.id)
      .field("document_id", s.document_id)
      .field("title", s.title)
      .field("reason", s.reason)
      .field("created_at", s.created_at)
      .field("block_count", s.block_count)
      .field("char_count", s.char_count)
      .field("preview", s.preview)
      .end();
}

void write_json(std::string& out, const SplitResult& r) {
  json::ObjectWriter writer(out);
  // key() hands back the output text, so the nested record must be written straight after its key.
  write_json(writer.key("source"), r.source);
  write_json(writer.key("created"), r.created);
  writer.field("moved_blocks", r.moved_blocks).end();
}

}  // namespace db

// The records of note versions and splits: the summary of a stored version, a
// stored version read back in full, the reading of a version's stored blocks
// text, and the answer of a split.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/note_records.h"
#include "database/core/row.h"
#include "json/value.h"

namespace db {

struct DocumentVersionSummary {
  std::string id;
  std::string document_id;
  std::string title;
  std::string reason;
  std::string created_at;
  std::uint64_t block_count = 0;
  std::uint64_t char_count = 0;
  std::string preview;

  bool operator==(const DocumentVersionSummary&) const = default;
};

// A stored version as the restore reads it (the fingerprint is not read back).
struct DocumentVersion {
  std::string id;
  std::string document_id;
  std::string title;
  std::vector<std::string> tags;
  json::Value properties = json::Object{};
  std::vector<Block> blocks;
  std::string reason;
  std::string created_at;
};

struct SplitResult {
  Document source;
  Document created;
  std::uint64_t moved_blocks = 0;
};

// The longest preview before it is cut and given an ellipsis.
inline constexpr std::size_t kPreviewLength = 160;

DocumentVersionSummary summarize_version_blocks(std::string id, std::string document_id, std::string title,
                                                std::string reason, std::string created_at,
                                                const std::vector<Block>& blocks);

// A stored `blocks` text: one JSON array of blocks in the object or the array
// form. Anything unreadable gives none (never a partial list).
std::optional<std::vector<Block>> read_stored_blocks(std::string_view text);

// The columns a version list selects, in mapping order.
inline constexpr std::string_view VERSION_SUMMARY_COLUMNS = "id, title, reason, blocks, created_at";
// A row of VERSION_SUMMARY_COLUMNS for the note `document_id`; unreadable
// blocks text counts as no blocks.
StorageResult<DocumentVersionSummary> map_version_summary_row(const Row& row, std::string_view document_id);

// The columns the restore reads, in mapping order.
inline constexpr std::string_view DOCUMENT_VERSION_COLUMNS =
    "id, document_id, title, tags, properties, blocks, reason, created_at";
// A version is brought back only whole: tags that are not a list of texts,
// properties that are not JSON and blocks that are not a list of blocks fail
// the row ("the version's blocks cannot be read: <fault>"), so that nothing
// unreadable is ever restored over a note.
StorageResult<DocumentVersion> map_document_version_row(const Row& row);

void write_json(std::string& out, const DocumentVersionSummary& summary);
void write_json(std::string& out, const SplitResult& result);

}  // namespace db

// The records that search answers with.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/note_snippet.h"

namespace search {

// One result of the note search.
struct SearchHit {
  std::string id;
  std::string title;
  std::string snippet;
  double score = 0;
  std::string updated_at;
  std::vector<std::string> tags;
  std::optional<std::string> folder_id;
  bool is_favorite = false;

  bool operator==(const SearchHit&) const = default;
};

// Backlinks and mentions answer the note domain's record.
using db::NoteSnippet;

void write_json(std::string& out, const SearchHit& hit);

}  // namespace search

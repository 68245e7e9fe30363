// The records that search, backlinks and mentions answer with.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// A note that links to or mentions another note, with the context of the
// first block where it does.
struct NoteSnippet {
  std::string id;
  std::string title;
  std::string snippet;

  bool operator==(const NoteSnippet&) const = default;
};

void write_json(std::string& out, const SearchHit& hit);
void write_json(std::string& out, const NoteSnippet& snippet);

}  // namespace search

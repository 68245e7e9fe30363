// The record that backlinks and mentions answer with.
#pragma once

#include <string>

namespace db {

// A note that links to or mentions another note, with the context of the
// first block where it does.
struct NoteSnippet {
  std::string id;
  std::string title;
  std::string snippet;

  bool operator==(const NoteSnippet&) const = default;
};

void write_json(std::string& out, const NoteSnippet& snippet);

}  // namespace db

// What backlinks, mentions and wiki links read of notes: the forms of the
// target's title they look for, (id, title) rows of the notes they list, and
// the live note a wiki-link name means.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "database/core/connection.h"

namespace db {

struct LinkTitle {
  std::string stored;  // as stored; empty when no note has the id
  std::string link;    // trimmed
  std::string wiki;    // "[[" + link + "]]"
};

// The target's title read by id, trashed or live.
StorageResult<LinkTitle> read_link_title(Connection& conn, std::string_view document_id);

struct NoteRef {
  std::string id;
  std::string title;
};

// Columns 0 `id` and 1 `title`.
StorageResult<NoteRef> map_note_ref(const Row& row);

// The titles of those of `ids` that are live notes, by id: what a list of a
// few notes found elsewhere shows, without reading every note.
StorageResult<std::unordered_map<std::string, std::string>> read_live_titles(Connection& conn,
                                                                             std::span<const std::string> ids);

// The live note a wiki-link name means: the first stored whose title equals
// it under lower() (ASCII letters), else the first with such an alias; none.
StorageResult<std::optional<std::string>> find_note_answering(Connection& conn, std::string_view name);

}  // namespace db

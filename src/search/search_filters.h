// The tests a note must pass to be a hit: the flag and folder test on the
// note record, and the note tests on its lower-cased texts.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "database/note_records.h"
#include "json/value.h"
#include "search/note_body.h"
#include "search/search_query.h"

namespace search {

// Folder id -> that folder's path, lower-cased.
using FolderPaths = std::unordered_map<std::string, std::string>;

// What the flag and folder test reads of a note.
struct NoteFlags {
  bool is_favorite = false;
  bool is_daily = false;
  const std::string* folder_id = nullptr;  // none: the note is in no folder
};

// Favourites, daily notes, unfiled notes and the folder segment, in that
// order. `folder_paths` matters only when the query names a folder.
bool matches_search_filters(const NoteFlags& note, const SearchQuery& query, const FolderPaths& folder_paths);
bool matches_search_filters(const db::Document& note, const SearchQuery& query, const FolderPaths& folder_paths);

// Whether a note whose `tags` column holds the JSON text `stored` may carry
// every one of `tags` (lower-cased), read without parsing the list: false
// only when it surely cannot, so a caller may skip such a note unread. That
// is when the text is all ASCII without a backslash, so that each tag in it is
// spelt as stored and lower-cases by folding A to Z alone, and one of `tags`
// does not occur in it, ignoring ASCII case. Any other text may spell a tag
// through an escape, or with a letter that lower-cases to ASCII (the Kelvin
// sign to "k"), and may hold it.
bool may_carry_tags(std::string_view stored, std::span<const std::string> tags);

// A note's texts as the note tests and the scoring read them: title, tags,
// property text and body lower-cased, the properties as stored.
struct LoweredNote {
  std::string_view title;
  std::span<const std::string_view> tags;
  std::string_view property_text;
  NoteBody body;
  const json::Value& properties;
};

// Required tags, excluded tags, property filters, excluded words, in that
// order; false at the first that fails.
bool passes_note_tests(const SearchQuery& query, const LoweredNote& note);

}  // namespace search

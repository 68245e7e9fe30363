/*
 * Decides whether a note may be a hit, with nothing kept between calls. Flags and folder are
 * judged from the note record alone, while tags, properties and excluded words are compared with
 * lower-cased texts, so the query's side must be lower-cased too. A separate check on the stored
 * tags text can rule a note out before its JSON is parsed. It may let through a note that the
 * exact tag test then refuses.
 */
#include "search/search_filters.h"

#include <algorithm>

#include "database/folder_paths.h"
#include "text/lower_case.h"
#include "search/property_text.h"
#include "search/text_find.h"

namespace search {
namespace {

bool has_tag(std::span<const std::string_view> lowered_tags, std::string_view tag) {
  return std::ranges::find(lowered_tags, tag) != lowered_tags.end();
}

// Without a value in the filter the key's presence is enough. With one, the value's text must
// contain it, and a value that has no text, such as a list, fails.
bool passes_property_filter(const json::Value& properties, const PropertyFilter& filter) {
  if (!properties.is_object()) return false;
  // The first key, in byte order, that lower-cases to the name.
  for (const auto& [key, value] : properties.as_object()) {
    if (text::lower_case(key) != filter.name) continue;
    if (!filter.value) return true;
    const auto value_text = property_value_text(value);
    // Returns whatever the outcome, so a later key that lower-cases to the same name is not tried.
    return value_text && holds_text(text::lower_case(*value_text), *filter.value);
  }
  return false;
}

// Tags "big" and "plan" give "big plan", so an excluded phrase can match across two neighbouring
// tags.
std::string joined_tags(const LoweredNote& note) {
  std::string out;
  for (std::size_t i = 0; i < note.tags.size(); ++i) {
    if (i > 0) out.push_back(' ');
    out += note.tags[i];
  }
  return out;
}

// Title, tags joined by blanks, property text and body, one per line.
std::string combined_text(const LoweredNote& note) {
  std::string out(note.title);
  out.push_back('\n');
  out += joined_tags(note);
  out.push_back('\n');
  out += note.property_text;
  out.push_back('\n');
  note.body.append_to(out);
  return out;
}

// Whether the combined text holds `word`. A word without a line feed lies
// within one of its lines' texts, so the body need not be copied to find it.
bool combined_text_holds(const LoweredNote& note, std::string_view word) {
  // A word such as "plan\nwork" can run from the title into the tags, which only the joined text
  // shows.
  if (word.empty() || word.find('\n') != std::string_view::npos) {
    return holds_text(combined_text(note), word);
  }
  const auto holds = [&](std::string_view text) { return holds_text(text, word); };
  return holds(note.title) || holds(joined_tags(note)) || holds(note.property_text) || note.body.contains(word);
}

}  // namespace

bool matches_search_filters(const NoteFlags& note, const SearchQuery& query, const FolderPaths& folder_paths) {
  if (query.favourites_only && !note.is_favorite) return false;
  if (query.daily_only && !note.is_daily) return false;
  if (query.unfiled_only && note.folder_id) return false;
  if (query.folder) {
    if (!note.folder_id) return false;
    const auto path = folder_paths.find(*note.folder_id);
    // A folder id without a known path fails the note.
    if (path == folder_paths.end() || !db::path_has_segment(path->second, *query.folder)) return false;
  }
  return true;
}

bool matches_search_filters(const db::Document& note, const SearchQuery& query, const FolderPaths& folder_paths) {
  // The flags point into `note`, so they must not outlive this call.
  return matches_search_filters(NoteFlags{note.is_favorite, note.is_daily, note.folder_id ? &*note.folder_id : nullptr},
                                query, folder_paths);
}

bool may_carry_tags(std::string_view stored, std::span<const std::string> tags) {
  if (tags.empty()) return true;
  // Where char is signed, a byte such as 0xC3 would be negative without the cast and pass as
  // ASCII.
  const bool plain =
      std::ranges::all_of(stored, [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\\'; });
  if (!plain) return true;
  // Folds the stored side only, because the tags come lower-cased.
  const auto folded_equal = [](char stored_char, char tag_char) {
    return (stored_char >= 'A' && stored_char <= 'Z' ? static_cast<char>(stored_char - 'A' + 'a') : stored_char) ==
           tag_char;
  };
  return std::ranges::all_of(tags, [&](const std::string& tag) {
    // An empty tag needs its own test: in an empty `stored`, std::search would return the end,
    // which reads as not found.
    return tag.empty() ||
           std::search(stored.begin(), stored.end(), tag.begin(), tag.end(), folded_equal) != stored.end();
  });
}

bool passes_note_tests(const SearchQuery& query, const LoweredNote& note) {
  for (const std::string& tag : query.tags) {
    if (!has_tag(note.tags, tag)) return false;
  }
  for (const std::string& tag : query.excluded_tags) {
    if (has_tag(note.tags, tag)) return false;
  }
  for (const PropertyFilter& filter : query.properties) {
    if (!passes_property_filter(note.properties, filter)) return false;
  }
  // Last, as these may have to join the note's texts.
  for (const std::string& word : query.excluded_words) {
    if (combined_text_holds(note, word)) return false;
  }
  return true;
}

}  // namespace search

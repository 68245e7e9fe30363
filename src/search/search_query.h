// The search line's query language: the line cut into tokens, each token a
// word, a quoted phrase, a negation or a filter (tag:, in:, is:, prop:).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// "prop:name" or "prop:name=value"; both lower-cased, the name never empty,
// the value never empty when present.
struct PropertyFilter {
  std::string name;
  std::optional<std::string> value;

  bool operator==(const PropertyFilter&) const = default;
};

// One parsed search line; held for one search only. Every text is lower-cased.
struct SearchQuery {
  std::vector<std::string> words;
  std::vector<std::string> tags;
  std::vector<std::string> excluded_tags;
  std::vector<std::string> excluded_words;
  std::vector<PropertyFilter> properties;
  std::optional<std::string> folder;
  bool favourites_only = false;
  bool daily_only = false;
  bool unfiled_only = false;

  // Nothing to look for and nothing to filter by: the search answers nothing.
  bool empty() const;

  bool operator==(const SearchQuery&) const = default;
};

// A line is searched for its first 100 words and phrases, to find or to
// exclude; those beyond are ignored. Filters count for nothing here and are
// always kept, and a word is never cut (the search's work for a long word
// is bounded where it is done).
inline constexpr std::size_t kMaxSearchWords = 100;

// Never fails: what it does not understand is ignored or taken as a word;
// words beyond the bound above are ignored.
SearchQuery parse_search_query(std::string_view line);

}  // namespace search

// The score of one note for a query: how strongly its title, tags, properties
// and body hold each search word.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "search/search_filters.h"
#include "search/search_query.h"

namespace search {

// The body's occurrences of a word that score: more add nothing.
inline constexpr int MAX_SCORED_BODY_OCCURRENCES = 5;

// None when the note fails a note test or lacks a word; 0 for a query
// without words. The texts are as stored; they are lower-cased here.
std::optional<double> score_search_candidate(const SearchQuery& query, std::string_view title,
                                             const std::vector<std::string>& tags, const json::Value& properties,
                                             std::string_view body);

// The same with the body lower-cased already.
std::optional<double> score_with_lowered_body(const SearchQuery& query, std::string_view title,
                                              const std::vector<std::string>& tags, const json::Value& properties,
                                              std::string_view lowered_body);

// The same on texts already lower-cased.
std::optional<double> score_lowered_candidate(const SearchQuery& query, const LoweredNote& note);

// The most `score_lowered_candidate` can answer for a note whose body holds
// each word at most `body_occurrences[i]` times (per word of the query, in
// order; none: no bound known), its title, tags and property text as given
// (the note's body and the note tests are not read).
double score_upper_bound(const SearchQuery& query, std::string_view title, std::span<const std::string_view> tags,
                         std::string_view property_text, std::span<const std::optional<int>> body_occurrences);

}  // namespace search

/*
 * Scores a note by adding up, for each query word, what its title, tags, property text and body
 * contribute. The entry points for stored texts lower-case what is not lowered yet and end in
 * score_lowered_candidate, which runs the note tests first and gives up at the first word found
 * nowhere. score_upper_bound uses the same weights and helpers but takes counts in place of the
 * body.
 */
#include "search/search_scoring.h"

#include <algorithm>

#include "text/lower_case.h"
#include "search/property_text.h"
#include "search/text_find.h"

namespace search {
namespace {

// One title weight and one tag weight at most apply per word, so a word adds no more than 100 + 15
// + 5 + 2 * 5 = 130.
constexpr double kTitleEquals = 100;
constexpr double kTitleStarts = 40;
constexpr double kTitleContains = 25;
constexpr double kTagEquals = 15;
constexpr double kTagContains = 7;
constexpr double kPropertyContains = 5;
constexpr double kPerBodyOccurrence = 2;

bool contains(std::string_view text, std::string_view word) { return holds_text(text, word); }

// Strongest case first: an equal title also starts with the word and contains it.
double title_score(std::string_view title, std::string_view word) {
  if (title == word) return kTitleEquals;
  if (title.starts_with(word)) return kTitleStarts;
  if (contains(title, word)) return kTitleContains;
  return 0;
}

// The tags are searched for an equal one before a partial match counts, so "planning" ahead of
// "plan" still gives 15 for "plan". Further matching tags add nothing.
double tag_score(std::span<const std::string_view> tags, std::string_view word) {
  if (std::ranges::find(tags, word) != tags.end()) return kTagEquals;
  if (std::ranges::any_of(tags, [&](std::string_view tag) { return contains(tag, word); })) return kTagContains;
  return 0;
}

}  // namespace

std::optional<double> score_lowered_candidate(const SearchQuery& query, const LoweredNote& note) {
  if (!passes_note_tests(query, note)) return std::nullopt;
  double score = 0;
  for (const std::string& word : query.words) {
    const double title = title_score(note.title, word);
    const double tags = tag_score(note.tags, word);
    const double property = contains(note.property_text, word) ? kPropertyContains : 0;
    const double body = kPerBodyOccurrence * note.body.occurrences(word, MAX_SCORED_BODY_OCCURRENCES);
    // The weights are all positive, so four zeros mean the word occurs nowhere.
    if (title == 0 && tags == 0 && property == 0 && body == 0) return std::nullopt;
    score += title + tags + property + body;
  }
  return score;
}

double score_upper_bound(const SearchQuery& query, std::string_view title, std::span<const std::string_view> tags,
                         std::string_view property_text, std::span<const std::optional<int>> body_occurrences) {
  double bound = 0;
  // body_occurrences is read at each word's index, so it needs an entry for every word.
  for (std::size_t i = 0; i < query.words.size(); ++i) {
    const std::string& word = query.words[i];
    // An unknown count becomes 5 and a count of 9 is cut to 5, so both add 10, the most a body can
    // score.
    const int most = std::min(body_occurrences[i].value_or(MAX_SCORED_BODY_OCCURRENCES), MAX_SCORED_BODY_OCCURRENCES);
    bound += title_score(title, word) + tag_score(tags, word) +
             (contains(property_text, word) ? kPropertyContains : 0) + kPerBodyOccurrence * most;
  }
  return bound;
}

std::optional<double> score_search_candidate(const SearchQuery& query, std::string_view title,
                                             const std::vector<std::string>& tags, const json::Value& properties,
                                             std::string_view body) {
  return score_with_lowered_body(query, title, tags, properties, text::lower_case(body));
}

std::optional<double> score_with_lowered_body(const SearchQuery& query, std::string_view title,
                                              const std::vector<std::string>& tags, const json::Value& properties,
                                              std::string_view lowered_body) {
  const std::string lowered_title = text::lower_case(title);
  std::vector<std::string> lowered_tags;
  lowered_tags.reserve(tags.size());
  for (const std::string& tag : tags) lowered_tags.push_back(text::lower_case(tag));
  const std::vector<std::string_view> tag_views(lowered_tags.begin(), lowered_tags.end());
  const std::string property_text = lowered_property_text(properties);
  // The span below points at this local view, which therefore has to last through the call.
  const std::string_view body_text = lowered_body;
  return score_lowered_candidate(
      query, LoweredNote{lowered_title, tag_views, property_text, NoteBody(std::span(&body_text, 1)), properties});
}

}  // namespace search

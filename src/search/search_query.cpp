/*
 * Turns one search line into a SearchQuery in two passes: tokenize cuts the line, honouring
 * quotes, and classify files each token, in order, into the query it is handed. The quotes are
 * gone by the time classify runs, so an operator typed inside quotes still works as an operator.
 * Tokens affect each other only through the query: a later in: replaces an earlier one, and plain
 * and excluded words share one limit.
 */
#include "search/search_query.h"

#include "text/case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace search {
namespace {

// Splits at white space outside double quotes. A quote only flips the quoting
// state and is dropped, so it never ends a token by itself; an unclosed quote
// runs to the end of the line.
std::vector<std::string> tokenize(std::string_view line) {
  std::vector<std::string> tokens;
  std::string current;
  bool quoted = false;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t at = i;
    const char32_t c = text::next_scalar(line, i);
    if (c == U'"') {
      quoted = !quoted;
    } else if (!quoted && text::is_white_space(c)) {
      // Runs of white space add no empty tokens. The clear() gives the moved-from string a known
      // empty state before it is filled again.
      if (!current.empty()) tokens.push_back(std::move(current));
      current.clear();
    } else {
      // Copies the scalar's original bytes, from at up to the advanced i, so a multi-byte
      // character stays whole.
      current.append(line.substr(at, i - at));
    }
  }
  if (!current.empty()) tokens.push_back(std::move(current));
  return tokens;
}

// On a mismatch the view is left untouched, which lets classify try one prefix after another on
// the same text.
bool take_prefix(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

std::string_view strip_slashes(std::string_view s) {
  while (!s.empty() && s.front() == '/') s.remove_prefix(1);
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return s;
}

void classify(std::string_view token, SearchQuery& query) {
  token = text::trim(token);
  if (token.empty()) return;
  const bool negated = token.front() == '-' && token.size() > 1;
  if (negated) token.remove_prefix(1);  // what follows is not trimmed again
  const std::string lowered = text::to_lower(token);
  // A view into lowered, so it must not outlive it; what the query keeps is copied out into
  // strings.
  std::string_view rest = lowered;

  if (take_prefix(rest, "tag:")) {
    const std::string_view tag = text::trim(rest);
    if (tag.empty()) return;
    (negated ? query.excluded_tags : query.tags).emplace_back(tag);
  } else if (take_prefix(rest, "in:")) {
    const std::string_view folder = strip_slashes(text::trim(rest));
    // Slashes alone name no folder, and a negated folder is dropped rather than taken as a word.
    if (folder.empty() || negated) return;
    query.folder = std::string(folder);
  } else if (take_prefix(rest, "is:")) {
    if (negated) return;
    const std::string_view flag = text::trim(rest);
    if (flag == "fav" || flag == "favorite" || flag == "favourite") {
      query.favourites_only = true;
    } else if (flag == "daily") {
      query.daily_only = true;
    } else if (flag == "unfiled") {
      query.unfiled_only = true;
    }
  } else if (take_prefix(rest, "prop:")) {
    if (negated) return;
    PropertyFilter filter;
    // Without "=", or with nothing but white space after it, the value stays unset.
    if (const std::size_t eq = rest.find('='); eq != std::string_view::npos) {
      filter.name = std::string(text::trim(rest.substr(0, eq)));
      const std::string_view value = text::trim(rest.substr(eq + 1));
      if (!value.empty()) filter.value = std::string(value);
    } else {
      filter.name = std::string(text::trim(rest));
    }
    if (filter.name.empty()) return;
    query.properties.push_back(std::move(filter));
  } else if (query.words.size() + query.excluded_words.size() < kMaxSearchWords) {
    (negated ? query.excluded_words : query.words).push_back(lowered);
  }
}

}  // namespace

bool SearchQuery::empty() const {
  // A new field has to be added here by hand, while the defaulted operator== picks it up by
  // itself.
  return words.empty() && tags.empty() && excluded_tags.empty() && excluded_words.empty() && properties.empty() &&
         !folder && !favourites_only && !daily_only && !unfiled_only;
}

SearchQuery parse_search_query(std::string_view line) {
  SearchQuery query;
  for (const std::string& token : tokenize(line)) classify(token, query);
  return query;
}

}  // namespace search

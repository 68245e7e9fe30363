/*
 * Turns raw alias entries into the list to keep. Each entry loses its wrapping; what remains is
 * dropped if empty, refused if too long or holding a reserved character, and skipped if it repeats
 * one already kept. The first refusal ends the call, so no partial list is returned.
 */
#include "database/note_aliases.h"

#include <algorithm>

#include "base/format.h"
#include "base/outcome.h"
#include "text/case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace db {
namespace {

constexpr std::size_t kMaxAliases = 32;
constexpr std::size_t kMaxAliasChars = 100;

std::string_view strip_char(std::string_view s, char c) {
  while (!s.empty() && s.front() == c) s.remove_prefix(1);
  while (!s.empty() && s.back() == c) s.remove_suffix(1);
  return s;
}

// Peels each layer once, in this order: quotes, double brackets, "#". Another nesting is not fully
// unwrapped: "#[[x]]" ends as "[[x", which the caller then refuses. The result is a view into `s`.
std::string_view clean_alias(std::string_view s) {
  s = text::trim(s);
  s = strip_char(s, '"');
  s = text::trim(s);
  while (s.starts_with("[[")) s.remove_prefix(2);
  while (s.ends_with("]]")) s.remove_suffix(2);
  s = strip_char(s, '#');
  return text::trim(s);
}

}  // namespace

ov::Outcome<std::vector<std::string>> normalize_aliases(const std::vector<std::string>& aliases) {
  if (aliases.size() > kMaxAliases) {
    return std::unexpected(ov::format("A note can have at most {} aliases.", kMaxAliases));
  }
  std::vector<std::string> kept;
  for (const std::string& entry : aliases) {
    const std::string_view alias = clean_alias(entry);
    if (alias.empty()) continue;
    if (text::count_scalars(alias) > kMaxAliasChars) {
      return std::unexpected(ov::format("Alias '{}' is too long ({} characters max).", alias, kMaxAliasChars));
    }
    // Single brackets survive the cleaning, so "[x]" is refused here.
    if (alias.find_first_of("[]|#\n\r") != std::string_view::npos) {
      return std::unexpected(ov::format("Alias '{}' cannot contain [ ] | # or line breaks.", alias));
    }
    const bool repeated = std::any_of(kept.begin(), kept.end(),
                                      [&](const std::string& k) { return text::equals_ignore_ascii_case(k, alias); });
    // The first spelling wins: "Plan" stays and a later "PLAN" is dropped.
    if (!repeated) kept.emplace_back(alias);
  }
  return kept;
}

}  // namespace db

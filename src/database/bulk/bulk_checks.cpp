/*
 * Both checks return a cleaned copy of their input or a sentence to show the user, and callers
 * must go on with the copy.
 */
#include "database/bulk/bulk_checks.h"

#include <unordered_set>

#include "base/format.h"
#include "base/outcome.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace db {

ov::Outcome<std::vector<std::string>> check_bulk_ids(const std::vector<std::string>& ids) {
  std::vector<std::string> kept;
  // The views point into `ids`, which outlives them; views into `kept` would break when it grows.
  std::unordered_set<std::string_view> seen;
  for (const auto& id : ids) {
    const std::string_view trimmed = text::trim(id);
    if (trimmed.empty() || !seen.insert(trimmed).second) continue;
    kept.emplace_back(trimmed);
  }
  if (kept.empty()) return std::unexpected(std::string("Select at least one note first."));
  // Counted after repeats are dropped, so 600 entries with 500 distinct ids pass.
  if (kept.size() > MAX_BULK_IDS) {
    return std::unexpected(ov::format("That is too many notes at once ({} max).", MAX_BULK_IDS));
  }
  return kept;
}

ov::Outcome<std::string> validate_bulk_tag(std::string_view tag) {
  std::string_view cleaned = text::trim(tag);
  while (cleaned.starts_with('#')) cleaned.remove_prefix(1);
  // "# spaced" still has a leading space once its "#" is gone.
  cleaned = text::trim(cleaned);
  if (cleaned.empty()) return std::unexpected(std::string("Type a tag first."));
  if (text::count_scalars(cleaned) > MAX_BULK_TAG_CHARS) {
    return std::unexpected(ov::format("That tag is too long ({} characters max).", MAX_BULK_TAG_CHARS));
  }
  if (cleaned.find(',') != std::string_view::npos) return std::unexpected(std::string("A tag cannot contain a comma."));
  return std::string(cleaned);
}

}  // namespace db

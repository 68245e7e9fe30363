#include "database/folder_paths.h"

#include <algorithm>
#include <vector>

#include "base/try.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace db {
namespace {

constexpr int kMaxPathLevels = 16;
constexpr std::size_t kMaxFileNameChars = 80;
// What Linux file systems take as one name.
constexpr std::size_t kMaxFileNameBytes = 255;

// The bidirectional marks, embeddings, overrides and isolates, which would
// show a name in another order than its characters stand in: the Arabic
// letter mark, the left-to-right and right-to-left marks, U+202A-U+202E and
// U+2066-U+2069.
bool is_bidi_control(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool is_unsafe_in_file_name(char32_t c) {
  switch (c) {
    case U'"':
    case U'*':
    case U'/':
    case U':':
    case U'<':
    case U'>':
    case U'?':
    case U'\\':
    case U'|':
      return true;
    default:
      return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || is_bidi_control(c);
  }
}

// The longest start of the UTF-8 text `s` of at most `n` bytes that ends on a
// character boundary.
std::string_view take_bytes(std::string_view s, std::size_t n) {
  if (s.size() <= n) return s;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

std::string_view trim_full_stops(std::string_view s) {
  const auto first = s.find_first_not_of('.');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of('.') - first + 1);
}

struct FolderStep {
  std::string name;
  std::optional<std::string> parent_id;
};

}  // namespace

StorageResult<std::string> folder_path(Connection& conn, const std::optional<std::string>& folder_id) {
  std::vector<std::string> segments;
  std::optional<std::string> current = folder_id;
  for (int level = 0; current && level < kMaxPathLevels; ++level) {
    OV_TRY(auto step, conn.query_optional("SELECT name, parent_id FROM folders WHERE id = ?1", {*current},
                                          [](const Row& row) -> StorageResult<FolderStep> {
                                            FolderStep s;
                                            OV_TRY(s.name, row.text(0));
                                            OV_TRY(s.parent_id, row.optional_text(1));
                                            return s;
                                          }));
    if (!step) break;
    segments.push_back(sanitize_file_name(step->name));
    current = std::move(step->parent_id);
  }
  std::string path;
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
    if (it != segments.rbegin()) path.push_back('/');
    path.append(*it);
  }
  return path;
}

std::string sanitize_file_name(std::string_view name) {
  std::string replaced;
  replaced.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const char32_t c = text::next_scalar(name, i);
    text::append_utf8(replaced, is_unsafe_in_file_name(c) ? U'-' : c);
  }
  std::string_view kept = text::trim(trim_full_stops(text::trim(replaced)));
  // Blanks between full stops survive one trim (". .. ." gives ".."), and a
  // name of full stops alone would name the folder itself or its parent.
  if (kept.find_first_not_of('.') == std::string_view::npos) return "Untitled";
  if (text::count_scalars(kept) > kMaxFileNameChars) kept = text::trim_end(text::take_scalars(kept, kMaxFileNameChars));
  return file_name_with_suffix(kept, "");
}

std::string file_name_with_suffix(std::string_view safe_name, std::string_view suffix) {
  std::string_view kept = safe_name;
  if (kept.size() + suffix.size() > kMaxFileNameBytes) {
    kept = text::trim_end(take_bytes(kept, kMaxFileNameBytes - std::min(suffix.size(), kMaxFileNameBytes)));
  }
  std::string name(kept);
  name.append(suffix);
  return name;
}

bool path_has_segment(std::string_view path, std::string_view segment) {
  // Each component start: the path's start and the byte after each "/". The
  // segment must end at the path's end or at a "/".
  for (std::size_t start = 0;; ++start) {
    const std::string_view rest = path.substr(start);
    if (rest.starts_with(segment) && (rest.size() == segment.size() || rest[segment.size()] == '/')) return true;
    start = path.find('/', start);
    if (start == std::string_view::npos) return false;
  }
}

}  // namespace db

/*
 * Keys kept files by the address of their table entry, so all paths that resolve to one entry
 * share one copy.
 */
#include "shell/serve/file_cache.h"

namespace shell {

std::optional<CachedFile> FileCache::find(std::string_view request_path) {
  const EmbeddedFile* entry = find_embedded(table_, request_path);
  if (!entry) return std::nullopt;
  if (auto kept = files_.find(entry); kept != files_.end()) return kept->second;
  auto served = served_file(*entry);
  // A failure is not kept, so the next request tries again.
  if (!served) return std::nullopt;
  CachedFile file{std::make_shared<const std::string>(std::move(served->bytes)), std::move(served->content_type)};
  files_.emplace(entry, file);
  return file;
}

}  // namespace shell

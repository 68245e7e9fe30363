#include "speech/unpacked_links.h"

#include <deque>
#include <string>
#include <system_error>
#include <vector>

#include "base/format.h"

namespace speech {
namespace {

namespace fs = std::filesystem;

// More links in one resolution than the system follows is a loop.
constexpr int kMaxHops = 40;

// Puts the pieces of a link target before `at`, in order; false for an
// absolute target, which never stays inside.
bool append_pieces(const fs::path& target, std::deque<std::string>& pieces, std::deque<std::string>::iterator at) {
  if (target.is_absolute()) return false;
  std::vector<std::string> found;
  for (const fs::path& piece : target) found.push_back(piece.string());
  pieces.insert(at, found.begin(), found.end());
  return true;
}

fs::path joined(const fs::path& root, const std::vector<std::string>& folders) {
  fs::path path = root;
  for (const std::string& folder : folders) path /= folder;
  return path;
}

// Walks the target of the link at `link` (relative to `root`) piece by
// piece: ".." leaves the folder reached so far, a piece that is a link is
// replaced by that link's target, read from the folder the link stands in.
// False as soon as a step leaves `root` or a target is absolute.
bool resolves_within(const fs::path& root, const fs::path& link) {
  std::vector<std::string> at;  // the folders from `root` to where the walk stands
  for (const fs::path& folder : link.parent_path()) at.push_back(folder.string());
  std::deque<std::string> pending;
  std::error_code error;
  if (!append_pieces(fs::read_symlink(root / link, error), pending, pending.end()) || error) return false;
  for (int hops = 1; !pending.empty();) {
    const std::string piece = std::move(pending.front());
    pending.pop_front();
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (at.empty()) return false;
      at.pop_back();
      continue;
    }
    const fs::path here = joined(root, at) / piece;
    if (!fs::is_symlink(fs::symlink_status(here, error))) {
      at.push_back(piece);
      continue;
    }
    if (++hops > kMaxHops) return false;
    const fs::path target = fs::read_symlink(here, error);
    if (error || !append_pieces(target, pending, pending.begin())) return false;
  }
  return true;
}

}  // namespace

ov::Outcome<void> links_stay_within(const fs::path& root, const fs::path& names_from) {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_symlink(error) || error) continue;
    if (!resolves_within(root, it->path().lexically_relative(root))) {
      return std::unexpected(ov::format("the link \u201c{}\u201d resolves outside the engine folder",
                                        it->path().lexically_relative(names_from).string()));
    }
  }
  if (error) return std::unexpected(error.message());
  return {};
}

}  // namespace speech

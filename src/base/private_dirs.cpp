/*
 * Walks a path from its first piece down, making each missing folder with mode 0700 and stopping
 * at the first that can be neither made nor used as it is.
 */
#include "base/private_dirs.h"

#include <errno.h>
#include <sys/stat.h>

#include <system_error>

namespace ov {

std::expected<void, DirError> create_private_dirs(const std::filesystem::path& dir) {
  std::filesystem::path partial;
  for (const auto& piece : dir) {
    partial /= piece;
    if (piece.empty() || piece == "/") continue;
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    // Kept before `stat`, which may overwrite `errno`.
    const int error = errno;
    struct stat info {};
    // `stat` follows links, so a link to a folder passes; a plain file does not, and is reported
    // as EEXIST.
    if (error == EEXIST && ::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    return std::unexpected(DirError{std::generic_category().message(error), partial});
  }
  return {};
}

}  // namespace ov

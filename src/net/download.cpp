/*
 * Streams a web address into a part file beside the destination and renames it once the checks
 * have passed. The HTTP client hands over the body piece by piece; each piece of a successful
 * reply is hashed, counted and written by PartFile. After the transfer the order matters: sync and
 * close, refuse an empty body, compare the digest, then rename. An early return leaves the
 * clean-up to PartFile's destructor, which deletes the part file unless the rename succeeded.
 */
#include "net/download.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/format.h"
#include "base/private_dirs.h"
#include "net/http_client.h"
#include "net/sha256.h"

namespace net {
namespace {

namespace fs = std::filesystem;

// The body on its way to "<destination>.part": the file made with the first
// bytes of a successful reply, the digest and the count kept as they come.
class PartFile {
 public:
  explicit PartFile(fs::path path) : path_(std::move(path)) {}
  // Runs on the error returns too, which is why none of them deletes the part file itself. Closing
  // comes first and does nothing if finish() has already closed it.
  ~PartFile() {
    close();
    if (!kept_) ::unlink(path_.c_str());
  }

  const fs::path& path() const { return path_; }
  std::uint64_t size() const { return size_; }
  // Why writing stopped, once it did.
  const std::string& failure() const { return failure_; }

  bool append(std::string_view bytes) {
    if (fd_ < 0) {
      // O_NOFOLLOW makes the open fail if the name is a symbolic link, so the body is not written
      // through to the link's target. Mode 0600 keeps the file to its owner.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd_ < 0) return fail(ov::format("Could not write {}: {}", path_.string(), std::strerror(errno)));
    }
    // The digest and count take the whole piece before it is written. They may run ahead of the
    // disk if a write fails, but the download is then given up.
    digest_.update(bytes);
    size_ += bytes.size();
    // write() may take less than it was offered: if 4096 of 16384 bytes go out, the loop comes
    // round with the other 12288. An interrupted call is simply tried again.
    while (!bytes.empty()) {
      const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return fail(ov::format("The download stopped early: {}", std::strerror(errno)));
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
  }

  // Flushed to disk and closed; the error is the system's reason.
  ov::Outcome<void> finish() {
    // No descriptor means no body byte was written, which counts as success here; download_file
    // refuses the empty download afterwards.
    const bool synced = fd_ < 0 || ::fsync(fd_) == 0;
    const int error = errno;
    if (!close() || !synced) return std::unexpected(std::string(std::strerror(error)));
    return {};
  }

  std::string hex_digest() { return digest_.hex_digest(); }

  // Takes the destination's name; the file then stays.
  ov::Outcome<void> rename_to(const fs::path& destination) {
    if (::rename(path_.c_str(), destination.c_str()) != 0) return std::unexpected(std::string(std::strerror(errno)));
    // Set only after the rename worked, so a failed rename still has the part file deleted.
    kept_ = true;
    return {};
  }

 private:
  bool fail(std::string message) {
    failure_ = std::move(message);
    return false;
  }
  bool close() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    // Forgotten even when close() reports an error, so the destructor cannot close the same number
    // again after it has been reused.
    fd_ = -1;
    return closed;
  }

  fs::path path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  Sha256 digest_;
  std::string failure_;
  bool kept_ = false;
};

bool successful(int status) { return status >= 200 && status <= 299; }

}  // namespace

ov::Outcome<void> download_file(std::string_view url, const fs::path& destination, const DownloadOptions& options) {
  if (destination.has_parent_path()) {
    if (auto made = ov::create_private_dirs(destination.parent_path()); !made) {
      return std::unexpected(
          ov::format("Could not create {}: {}", destination.parent_path().string(), made.error().reason));
    }
  }
  // A leftover part file from an earlier run is removed first. If the name is a symbolic link,
  // unlink removes the link itself, which would otherwise make the first append fail.
  PartFile part(destination.string() + ".part");
  ::unlink(part.path().c_str());

  HttpRequest request;
  request.url = std::string(url);
  request.connect_limit = options.connect_limit;
  request.stall_limit = options.stall_limit;
  request.stall_bytes_per_second = options.stall_bytes_per_second;
  request.max_reply_bytes = options.max_bytes;
  // Release and voice hosts hand their files out from elsewhere.
  request.follow_redirects = true;
  // Only a successful reply's body is kept; another's is read and dropped.
  request.body_sink = [&part, &options](const BodyPiece& piece) {
    // Returning true lets an unsuccessful reply run to its end, so the status can be reported
    // below instead of an aborted transfer.
    if (!successful(piece.status)) return true;
    if (!part.append(piece.bytes)) return false;
    if (options.on_progress) options.on_progress(part.size(), piece.announced_length);
    return true;
  };
  auto reply = perform(request);
  if (!reply) {
    const HttpError& error = reply.error();
    // Asked first, because a sink that returns false also makes perform() fail, and the disk's own
    // reason says more than the aborted transfer's.
    if (!part.failure().empty()) return std::unexpected(part.failure());
    if (error.too_large) {
      return std::unexpected(ov::format("The download at {} is larger than {} bytes.", url, options.max_bytes));
    }
    switch (error.stage) {
      case HttpStage::Setup:
        return std::unexpected(ov::format("Could not start the download: {}", error.description));
      case HttpStage::Send:
        return std::unexpected(ov::format("Could not reach {}: {}", url, error.description));
      case HttpStage::Receive:
        return std::unexpected(ov::format("The download stopped early: {}", error.description));
    }
  }
  if (!successful(reply->status)) {
    const std::string_view phrase = reason_phrase(reply->status);
    const std::string status =
        phrase.empty() ? std::to_string(reply->status) : ov::format("{} {}", reply->status, phrase);
    return std::unexpected(
        ov::format("The download at {} answered {}; the voice catalogue may be out of date.", url, status));
  }
  // Synced before the rename, so the destination's name is not given to data that has yet to reach
  // the disk.
  if (auto finished = part.finish(); !finished) {
    return std::unexpected(ov::format("The download stopped early: {}", finished.error()));
  }
  if (part.size() == 0) return std::unexpected("The download was empty.");
  // The comparison is exact text, so an expected digest in upper-case letters would not match.
  if (options.sha256 && part.hex_digest() != *options.sha256) {
    return std::unexpected(ov::format("The download at {} does not match the expected release; it was deleted.", url));
  }
  // The part file lies in the destination's own directory, so the rename replaces an earlier file
  // there in one step.
  if (auto renamed = part.rename_to(destination); !renamed) {
    return std::unexpected(ov::format("Could not write {}: {}", destination.string(), renamed.error()));
  }
  return {};
}

}  // namespace net

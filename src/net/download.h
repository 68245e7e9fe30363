// Downloading one address into a file. The body is streamed to
// "<destination>.part" and renamed to the destination only once it is whole
// (and, when a digest is given, matches it), so a download that fails part
// way never leaves a file under the destination's name. Blocking.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace net {

// How far a download has come: the body bytes received, of the length the
// reply announced (none when it announced none).
using DownloadProgress = std::function<void(std::uint64_t received, std::optional<std::uint64_t> total)>;

struct DownloadOptions {
  std::chrono::milliseconds connect_limit = std::chrono::seconds(20);
  // No limit on the whole transfer, so any working link finishes: it fails
  // only when it stalls, moving under `stall_bytes_per_second` for
  // `stall_limit` (no byte at all included).
  std::chrono::seconds stall_limit = std::chrono::seconds(60);
  std::uint64_t stall_bytes_per_second = 1024;
  std::uint64_t max_bytes = 256ull << 20;  // a larger body is refused
  // The SHA-256 the body must have (lower-case hexadecimal), checked before
  // the file takes the destination's name; a mismatch deletes it.
  std::optional<std::string> sha256;
  // Told as the successful reply's body arrives; called on the downloading thread.
  DownloadProgress on_progress;
};

// The errors are whole messages: "Could not create {}: {}", "Could not start
// the download: {}", "Could not reach {}: {}", "The download at {} answered
// {}; the voice catalogue may be out of date.", "Could not write {}: {}",
// "The download stopped early: {}" (a stall says "no data arrived for 60
// seconds" or "it came in at under 1024 bytes a second for 60 seconds"),
// "The download was empty.", "The download
// at {} is larger than {} bytes.", and "The download at {} does not match
// the expected release; it was deleted." for a digest that differs.
ov::Outcome<void> download_file(std::string_view url, const std::filesystem::path& destination,
                                const DownloadOptions& options);

}  // namespace net

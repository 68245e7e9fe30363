// Downloading one address into a file. The body is streamed to
// "<destination>.part" and renamed to the destination only once it is whole
// (and, when a digest is given, matches it), so a download that fails part
// way never leaves a file under the destination's name. Blocking.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace net {

struct DownloadOptions {
  std::chrono::milliseconds whole_limit = std::chrono::seconds(600);   // connecting, sending, reading it all
  std::chrono::milliseconds connect_limit = std::chrono::seconds(20);
  std::uint64_t max_bytes = 256ull << 20;                               // a larger body is refused
  // The SHA-256 the body must have (lower-case hexadecimal), checked before
  // the file takes the destination's name; a mismatch deletes it.
  std::optional<std::string> sha256;
};

// The errors are whole messages: "Could not create {}: {}", "Could not start
// the download: {}", "Could not reach {}: {}", "The download at {} answered
// {}; the voice catalogue may be out of date.", "Could not write {}: {}",
// "The download stopped early: {}", "The download was empty.", "The download
// at {} is larger than {} bytes.", and "The download at {} does not match
// the expected release; it was deleted." for a digest that differs.
ov::Outcome<void> download_file(std::string_view url, const std::filesystem::path& destination,
                                const DownloadOptions& options);

}  // namespace net

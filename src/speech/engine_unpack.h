// Unpacking the engine's release archive (a gzip-compressed tar) into a
// staging folder that no entry may leave: entry names that are absolute or
// hold "..", links whose targets point out of the folder, and anything but
// files, folders and links are refused before they are written, and
// libarchive's own checks (no "..", nothing written through a link) guard
// the writing. Every write must succeed whole (a full disk is reported as a
// warning, which fails the unpacking too), and the archive may unpack to at
// most `kMaxUnpackedBytes` in at most `kMaxUnpackedEntries` entries (the
// real engine is about 26 MB packed, under a thousand entries). The caller
// removes the staging folder on a failure.
#pragma once

#include <cstdint>
#include <filesystem>

#include "base/outcome.h"

namespace speech {

inline constexpr std::uint64_t kMaxUnpackedBytes = 512ull << 20;
inline constexpr std::uint64_t kMaxUnpackedEntries = 10'000;

// The error is the reason, for the install's "could not be unpacked" message.
ov::Outcome<void> unpack_archive_into(const std::filesystem::path& archive, const std::filesystem::path& staging);

}  // namespace speech

// Where the speech engine and the voices are downloaded from, and the digest
// the engine archive must have. Fixed at build time; tests alone point them
// at a loopback server with an archive they make, through the environment
// variables OSTRAVELLIUM_TEST_PIPER_RELEASE_URL,
// OSTRAVELLIUM_TEST_PIPER_ARCHIVE_SHA256 and OSTRAVELLIUM_TEST_PIPER_VOICES_URL,
// and shorten the stall limit of the downloads through
// OSTRAVELLIUM_TEST_DOWNLOAD_STALL_SECONDS.
#pragma once

#include <chrono>
#include <string>

namespace speech {

struct SpeechSources {
  // The engine's Linux x86-64 release archive (a .tar.gz).
  std::string engine_release_url;
  // Its SHA-256 digest, 64 lower-case hexadecimal digits.
  std::string engine_archive_sha256;
  // The voice repository, without a trailing "/": a voice's files are
  // "<repository>/<path>/<id>.onnx" and ".onnx.json".
  std::string voice_repository_url;
  // A download that moves under 1 KiB a second for this long fails.
  std::chrono::seconds download_stall_limit = std::chrono::seconds(60);
};

// The build's sources with any test overrides of the environment applied.
SpeechSources configured_speech_sources();

}  // namespace speech

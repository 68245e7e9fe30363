/*
 * Supplies the download addresses, archive digest and stall limit, starting from built-in values
 * and letting environment variables replace each one separately. The environment is read anew on
 * each call.
 */
#include "speech/speech_sources.h"

#include <cstdlib>

namespace speech {
namespace {

constexpr const char* kEngineReleaseUrl =
    "https://github.com/rhasspy/piper/releases/download/2023.11.14-2/piper_linux_x86_64.tar.gz";
// Belongs to the exact archive named above, so the two must change together.
constexpr const char* kEngineArchiveSha256 = "a50cb45f355b7af1f6d758c1b360717877ba0a398cc8cbe6d2a7a3a26e225992";
constexpr const char* kVoiceRepositoryUrl = "https://huggingface.co/rhasspy/piper-voices/resolve/main";

std::string from_environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset.
  return value && *value ? value : fallback;
}

// A whole number of seconds from 1 up, or the fallback.
std::chrono::seconds seconds_from_environment(const char* name, std::chrono::seconds fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  char* end = nullptr;
  const long seconds = std::strtol(value, &end, 10);
  // The number must reach the end of the text: "5" gives 5 seconds, while "5s", "0" and "-5" give
  // the fallback.
  return *end == '\0' && seconds > 0 ? std::chrono::seconds(seconds) : fallback;
}

}  // namespace

SpeechSources configured_speech_sources() {
  SpeechSources sources{
      from_environment("OSTRAVELLIUM_TEST_PIPER_RELEASE_URL", kEngineReleaseUrl),
      from_environment("OSTRAVELLIUM_TEST_PIPER_ARCHIVE_SHA256", kEngineArchiveSha256),
      from_environment("OSTRAVELLIUM_TEST_PIPER_VOICES_URL", kVoiceRepositoryUrl),
  };
  // Runs after the struct is built because its fallback is the member's own default of 60 seconds.
  sources.download_stall_limit =
      seconds_from_environment("OSTRAVELLIUM_TEST_DOWNLOAD_STALL_SECONDS", sources.download_stall_limit);
  return sources;
}

}  // namespace speech

#include "speech/speech_sources.h"

#include <cstdlib>

namespace speech {
namespace {

constexpr const char* kEngineReleaseUrl =
    "https://github.com/rhasspy/piper/releases/download/2023.11.14-2/piper_linux_x86_64.tar.gz";
constexpr const char* kEngineArchiveSha256 = "a50cb45f355b7af1f6d758c1b360717877ba0a398cc8cbe6d2a7a3a26e225992";
constexpr const char* kVoiceRepositoryUrl = "https://huggingface.co/rhasspy/piper-voices/resolve/main";

std::string from_environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

}  // namespace

SpeechSources configured_speech_sources() {
  return SpeechSources{
      from_environment("OSTRAVELLIUM_TEST_PIPER_RELEASE_URL", kEngineReleaseUrl),
      from_environment("OSTRAVELLIUM_TEST_PIPER_ARCHIVE_SHA256", kEngineArchiveSha256),
      from_environment("OSTRAVELLIUM_TEST_PIPER_VOICES_URL", kVoiceRepositoryUrl),
  };
}

}  // namespace speech

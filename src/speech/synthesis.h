// Reading one passage aloud: the passage checked, the voice picked from the
// catalogue (engine and voice installed on first use), the engine run as a
// child process with the passage on its input, and its WAV file answered in
// Base64. One engine runs at a time in the process.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "speech/speech_result.h"
#include "speech/speech_sources.h"

namespace speech {

inline constexpr std::size_t kMaxPassageChars = 4000;
// A passage of the greatest length takes the engine well under a minute on
// a slow machine; beyond this it is taken to hang and is stopped.
inline constexpr std::chrono::milliseconds kEngineTimeLimit = std::chrono::minutes(5);

struct SynthesisSetup {
  SpeechSources sources;
  std::chrono::milliseconds engine_time_limit = kEngineTimeLimit;
};

ov::Outcome<SpeechResult> synthesize_speech(const std::filesystem::path& base, std::string_view text,
                                            const std::optional<std::string>& voice_id, double rate,
                                            const SynthesisSetup& setup);

// The last line of the engine's error output, trimmed, or "no output".
std::string last_error_line(std::string_view error_output);

}  // namespace speech

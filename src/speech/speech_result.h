// One passage read aloud: the WAV file in Base64 and what it was made with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace speech {

struct SpeechResult {
  std::string audio;  // the WAV bytes in standard Base64
  std::string content_type = "audio/wav";
  std::uint64_t bytes = 0;  // the WAV's length before encoding
  std::string voice;        // the catalogue name of the voice
  double rate = 1.0;        // as asked for, before any clamping
};

void write_json(std::string& out, const SpeechResult& result);

// More than 12 bytes that begin "RIFF", four bytes, "WAVE".
bool is_wav_file(std::string_view bytes);

}  // namespace speech

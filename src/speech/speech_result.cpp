/*
 * Writes a finished reading as JSON and tells from the leading bytes whether engine output is a
 * WAV file.
 */
#include "speech/speech_result.h"

#include "json/writer.h"

namespace speech {

void write_json(std::string& out, const SpeechResult& result) {
  json::ObjectWriter(out)
      .field("audio", result.audio)
      .field("content_type", result.content_type)
      .field("bytes", result.bytes)
      .field("voice", result.voice)
      .field_f64("rate", result.rate)
      .end();
}

bool is_wav_file(std::string_view bytes) {
  // The size test comes first because substr throws when its start lies past the end.
  return bytes.size() > 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
}

}  // namespace speech

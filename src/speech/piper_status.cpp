/*
 * Takes a fresh snapshot of the disk on each call and turns it into JSON. The catalogue decides
 * which voices are listed and in what order, and the path helpers decide which files are looked
 * for, so a voice file outside the catalogue never shows up.
 */
#include "speech/piper_status.h"

#include "json/list_writer.h"
#include "json/writer.h"
#include "speech/piper_paths.h"
#include "speech/voice_catalogue.h"

namespace speech {

void write_json(std::string& out, const VoiceEntry& voice) {
  json::ObjectWriter(out)
      .field("id", voice.id)
      .field("name", voice.name)
      .field("lang", voice.lang)
      .field("quality", voice.quality)
      .field("installed", voice.installed)
      .field("approx_bytes", voice.approx_bytes)
      .end();
}

void write_json(std::string& out, const PiperStatus& status) {
  json::ObjectWriter writer(out);
  writer.field("engine_installed", status.engine_installed);
  // The list goes into what key() returns, so the array becomes the value of "voices"; end() must
  // come after it to close the object.
  json::write_json_list(writer.key("voices"), status.voices);
  writer.end();
}

std::vector<VoiceEntry> voice_install_states(const std::filesystem::path& base) {
  std::vector<VoiceEntry> voices;
  for (const CatalogueVoice& voice : VOICE_CATALOGUE) {
    // A model without its configuration, or the reverse, counts as not installed.
    const bool installed =
        path_exists(piper_voice_model_path(base, voice.id)) && path_exists(piper_voice_config_path(base, voice.id));
    voices.push_back(VoiceEntry{std::string(voice.id), std::string(voice.name), std::string(voice.lang),
                                std::string(voice.quality), installed, voice.approx_bytes});
  }
  return voices;
}

PiperStatus read_piper_status(const std::filesystem::path& base) {
  return PiperStatus{path_exists(piper_engine_path(base)), voice_install_states(base)};
}

}  // namespace speech

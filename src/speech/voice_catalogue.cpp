/*
 * Looks a voice id up by exact comparison, giving a copy of its row or nothing, and words the
 * refusal.
 */
#include "speech/voice_catalogue.h"

#include "base/format.h"

namespace speech {

std::optional<CatalogueVoice> find_catalogue_voice(std::string_view id) {
  for (const CatalogueVoice& voice : VOICE_CATALOGUE) {
    if (voice.id == id) return voice;
  }
  return std::nullopt;
}

std::string not_an_offered_voice(std::string_view id) {
  return ov::format("\u201c{}\u201d is not one of the offered voices.", id);
}

}  // namespace speech

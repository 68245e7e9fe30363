// The fixed catalogue of the voices offered for reading aloud. A voice id
// enters a file name or a download address only after it was found here, so
// only these ids can ever appear in one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace speech {

struct CatalogueVoice {
  std::string_view id;
  std::string_view name;  // shown to the user
  std::string_view lang;  // language tag, "en-US"
  std::string_view quality;
  std::string_view path;       // the voice's folder in the voice repository
  std::uint64_t approx_bytes;  // size of the model download, for display only
};

// The first row is the default voice.
inline constexpr std::array<CatalogueVoice, 5> VOICE_CATALOGUE{{
    {"en_US-lessac-medium", "Lessac", "en-US", "medium", "en/en_US/lessac/medium", 63000000},
    {"en_US-amy-medium", "Amy", "en-US", "medium", "en/en_US/amy/medium", 63000000},
    {"en_US-ryan-high", "Ryan", "en-US", "high", "en/en_US/ryan/high", 121000000},
    {"en_GB-alba-medium", "Alba", "en-GB", "medium", "en/en_GB/alba/medium", 63000000},
    {"en_GB-northern_english_male-medium", "Northern English", "en-GB", "medium",
     "en/en_GB/northern_english_male/medium", 63000000},
}};

inline constexpr const CatalogueVoice& kDefaultVoice = VOICE_CATALOGUE[0];

// The row whose id equals `id` byte for byte (no trimming, case-sensitive).
std::optional<CatalogueVoice> find_catalogue_voice(std::string_view id);

// "“{}” is not one of the offered voices." naming the id as it was given.
std::string not_an_offered_voice(std::string_view id);

}  // namespace speech

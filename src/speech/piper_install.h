// Installing the speech engine and the catalogue's voices as files under the
// data folder. Installed means the files exist; a download or an unpacking
// that did not finish leaves nothing that counts as installed. Blocking:
// called on a thread of the blocking pool. The errors are whole messages.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/outcome.h"
#include "speech/speech_sources.h"

namespace speech {

// Nothing to do when the engine exists. Otherwise downloads the release
// archive, checks its digest (a mismatch deletes it; nothing is unpacked),
// unpacks it into a staging folder with no entry allowed out of it, and moves
// the engine into place.
ov::Outcome<void> install_piper_engine(const std::filesystem::path& base, const SpeechSources& sources);

// Installs the engine first when it is missing, then the voice's two files
// when either is missing.
ov::Outcome<void> install_piper_voice(const std::filesystem::path& base, std::string_view voice_id,
                                      const SpeechSources& sources);

}  // namespace speech

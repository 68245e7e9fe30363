// Installing the speech engine and the catalogue's voices as files under the
// data folder. Installed means the files exist; a download or an unpacking
// that did not finish leaves nothing that counts as installed. Blocking:
// called on a thread of the blocking pool. The errors are whole messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "base/outcome.h"
#include "speech/speech_sources.h"

namespace speech {

// How far an install's download has come: the file on its way ("engine",
// "voice" for a voice's model, "voice_config" for its configuration), the
// bytes received and the total the host announced (none when it announced
// none). Called on the installing thread.
using InstallProgress =
    std::function<void(std::string_view file, std::uint64_t received, std::optional<std::uint64_t> total)>;

// Nothing to do when the engine exists. Otherwise downloads the release
// archive, checks its digest (a mismatch deletes it; nothing is unpacked),
// unpacks it into a staging folder with no entry allowed out of it, and moves
// the engine into place.
ov::Outcome<void> install_piper_engine(const std::filesystem::path& base, const SpeechSources& sources,
                                       const InstallProgress& progress = {});

// Installs the engine first when it is missing, then the voice's two files
// when either is missing.
ov::Outcome<void> install_piper_voice(const std::filesystem::path& base, std::string_view voice_id,
                                      const SpeechSources& sources, const InstallProgress& progress = {});

}  // namespace speech

// Where the speech engine and its voices live under the data folder:
//   piper/                       the engine folder
//   piper/piper                  the engine; its presence alone means installed
//   piper/voices/<id>.onnx       a voice model
//   piper/voices/<id>.onnx.json  its configuration, found by the engine beside it
//   piper/speech-<pid>.wav       the audio of the running synthesis
#pragma once

#include <filesystem>
#include <string_view>

namespace speech {

std::filesystem::path piper_folder(const std::filesystem::path& base);
std::filesystem::path piper_engine_path(const std::filesystem::path& base);
std::filesystem::path piper_voices_folder(const std::filesystem::path& base);
// The voice id must come from the catalogue.
std::filesystem::path piper_voice_model_path(const std::filesystem::path& base, std::string_view voice_id);
std::filesystem::path piper_voice_config_path(const std::filesystem::path& base, std::string_view voice_id);
// The output file of this process's synthesis.
std::filesystem::path piper_output_path(const std::filesystem::path& base);

// True when the file system can report the path's attributes (a file or a folder).
bool path_exists(const std::filesystem::path& path);

}  // namespace speech

/*
 * Builds the paths by joining names onto the caller's base folder, without touching the disk;
 * path_exists is the one function that queries it.
 */
#include "speech/piper_paths.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace speech {

std::filesystem::path piper_folder(const std::filesystem::path& base) { return base / "piper"; }

std::filesystem::path piper_engine_path(const std::filesystem::path& base) { return piper_folder(base) / "piper"; }

std::filesystem::path piper_voices_folder(const std::filesystem::path& base) { return piper_folder(base) / "voices"; }

std::filesystem::path piper_voice_model_path(const std::filesystem::path& base, std::string_view voice_id) {
  return piper_voices_folder(base) / (std::string(voice_id) + ".onnx");
}

std::filesystem::path piper_voice_config_path(const std::filesystem::path& base, std::string_view voice_id) {
  return piper_voices_folder(base) / (std::string(voice_id) + ".onnx.json");
}

std::filesystem::path piper_output_path(const std::filesystem::path& base) {
  // The process id keeps two processes that share a base folder off each other's audio; within one
  // process the name is constant, so runs must take turns.
  return piper_folder(base) / ("speech-" + std::to_string(::getpid()) + ".wav");
}

bool path_exists(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload makes a failed lookup count as false instead of throwing.
  return std::filesystem::exists(path, error);
}

}  // namespace speech

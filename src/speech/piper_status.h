// What is installed of the speech engine and the catalogue's voices, read
// from the file system alone (it is the only state).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace speech {

struct VoiceEntry {
  std::string id;
  std::string name;
  std::string lang;
  std::string quality;
  bool installed = false;  // both voice files exist
  std::uint64_t approx_bytes = 0;
};

struct PiperStatus {
  bool engine_installed = false;
  std::vector<VoiceEntry> voices;  // the whole catalogue, in its order
};

void write_json(std::string& out, const VoiceEntry& voice);
void write_json(std::string& out, const PiperStatus& status);

// A voice counts as installed even while the engine is missing.
std::vector<VoiceEntry> voice_install_states(const std::filesystem::path& base);
PiperStatus read_piper_status(const std::filesystem::path& base);

}  // namespace speech

#include "speech/piper_install.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "base/format.h"
#include "base/private_dirs.h"
#include "net/download.h"
#include "speech/engine_unpack.h"
#include "speech/piper_paths.h"
#include "speech/unpacked_links.h"
#include "speech/voice_catalogue.h"
#include "text/hex.h"
#include "text/random_bytes.h"

namespace speech {
namespace {

namespace fs = std::filesystem;

// The release archive is about 26 MB; a voice model at most about 121 MB.
constexpr std::uint64_t kEngineArchiveLimit = 128ull << 20;
constexpr std::uint64_t kVoiceConfigLimit = 16ull << 20;

// Installs run one at a time in the process: two downloads to one file would
// mix their bytes, and a second install finds the first one's files. What is
// installed already is answered without waiting for the lock.
std::mutex& install_mutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

ov::Outcome<void> make_folder(const fs::path& folder) {
  if (auto made = ov::create_private_dirs(folder); !made) {
    return std::unexpected(ov::format("Could not create {}: {}", folder.string(), made.error().reason));
  }
  return {};
}

void remove_quietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

std::string unpack_failure(std::string_view reason) {
  return ov::format("The voice engine archive could not be unpacked: {}", reason);
}

// The archive's files stand either in its top folder "piper" or at its root.
fs::path unpacked_root(const fs::path& staging) {
  std::error_code ignored;
  if (fs::is_directory(staging / "piper", ignored) && fs::is_regular_file(staging / "piper" / "piper", ignored)) {
    return staging / "piper";
  }
  return staging;
}

// Moves every unpacked entry into the engine folder, the engine itself last,
// so that the engine exists only once everything beside it is in place.
ov::Outcome<void> move_into_place(const fs::path& root, const fs::path& folder) {
  std::error_code error;
  if (!fs::is_regular_file(root / "piper", error)) {
    return std::unexpected("The speech engine unpacked but piper is missing.");
  }
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(root, error)) names.push_back(entry.path().filename());
  if (error) return std::unexpected(unpack_failure(error.message()));
  std::ranges::stable_partition(names, [](const fs::path& name) { return name != "piper"; });
  for (const fs::path& name : names) {
    // Only the engine's own files are replaced; the voices stay.
    if (name == "voices") continue;
    remove_quietly(folder / name);
    fs::rename(root / name, folder / name, error);
    if (error) return std::unexpected(unpack_failure(ov::format("{}: {}", (folder / name).string(), error.message())));
  }
  return {};
}

// The download options of one of an install's files: its size limit, the
// sources' stall limit, and its progress told under the file's name.
net::DownloadOptions download_options(std::uint64_t max_bytes, const SpeechSources& sources,
                                      const InstallProgress& progress, std::string_view file) {
  net::DownloadOptions options;
  options.max_bytes = max_bytes;
  options.stall_limit = sources.download_stall_limit;
  if (progress) {
    options.on_progress = [&progress, file](std::uint64_t received, std::optional<std::uint64_t> total) {
      progress(file, received, total);
    };
  }
  return options;
}

ov::Outcome<void> install_engine_locked(const fs::path& base, const SpeechSources& sources,
                                        const InstallProgress& progress) {
  const fs::path engine = piper_engine_path(base);
  if (path_exists(engine)) return {};
  const fs::path folder = piper_folder(base);
  if (auto made = make_folder(folder); !made) return made;
  const fs::path archive = folder / "piper-engine.tar.gz";
  net::DownloadOptions options = download_options(kEngineArchiveLimit, sources, progress, "engine");
  options.sha256 = sources.engine_archive_sha256;
  if (auto fetched = net::download_file(sources.engine_release_url, archive, options); !fetched) return fetched;

  auto suffix = text::random_bytes(8);
  if (!suffix) return std::unexpected(unpack_failure(suffix.error()));
  const fs::path staging = folder / (".staging-" + text::hex_encode(*suffix));
  if (auto made = make_folder(staging); !made) return made;
  auto unpacked = unpack_archive_into(archive, staging);
  if (!unpacked) {
    remove_quietly(staging);
    return std::unexpected(unpack_failure(unpacked.error()));
  }
  const fs::path root = unpacked_root(staging);
  if (auto linked = links_stay_within(root, staging); !linked) {
    remove_quietly(staging);
    return std::unexpected(unpack_failure(linked.error()));
  }
  auto placed = move_into_place(root, folder);
  remove_quietly(staging);
  if (!placed) return placed;
  remove_quietly(archive);
  if (!path_exists(engine)) return std::unexpected("The speech engine unpacked but piper is missing.");
  return {};
}

}  // namespace

ov::Outcome<void> install_piper_engine(const fs::path& base, const SpeechSources& sources,
                                       const InstallProgress& progress) {
  // What is installed is answered at once, even while another install runs.
  if (path_exists(piper_engine_path(base))) return {};
  std::lock_guard guard(install_mutex());
  return install_engine_locked(base, sources, progress);
}

ov::Outcome<void> install_piper_voice(const fs::path& base, std::string_view voice_id, const SpeechSources& sources,
                                      const InstallProgress& progress) {
  const auto voice = find_catalogue_voice(voice_id);
  if (!voice) return std::unexpected(not_an_offered_voice(voice_id));
  const fs::path model = piper_voice_model_path(base, voice->id);
  const fs::path config = piper_voice_config_path(base, voice->id);
  const auto voice_installed = [&] { return path_exists(model) && path_exists(config); };
  if (path_exists(piper_engine_path(base)) && voice_installed()) return {};
  std::lock_guard guard(install_mutex());
  if (auto engine = install_engine_locked(base, sources, progress); !engine) return engine;
  if (voice_installed()) return {};
  remove_quietly(model);
  remove_quietly(config);
  const std::string address = ov::format("{}/{}/{}", sources.voice_repository_url, voice->path, voice->id);
  const auto model_options =
      download_options(std::max<std::uint64_t>(voice->approx_bytes * 2, kVoiceConfigLimit), sources, progress, "voice");
  if (auto fetched = net::download_file(address + ".onnx", model, model_options); !fetched) return fetched;
  const auto config_options = download_options(kVoiceConfigLimit, sources, progress, "voice_config");
  if (auto fetched = net::download_file(address + ".onnx.json", config, config_options); !fetched) return fetched;
  if (!path_exists(model) || !path_exists(config)) {
    return std::unexpected(ov::format("The {} voice did not finish installing.", voice->name));
  }
  return {};
}

}  // namespace speech

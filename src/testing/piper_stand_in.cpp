#include "testing/piper_stand_in.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testing/tar_archive.h"
#include "testing/temp_dir.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, std::string_view bytes) {
  // Parent folders are made on demand, so the helpers below can start from an empty base and be
  // called in any order.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string piper_stand_in_script() {
  std::ifstream in(std::string(OSTRAVELLIUM_TESTDATA_DIR) + "/piper_engine_stand_in.sh", std::ios::binary);
  if (!in) throw std::runtime_error("the engine stand-in script is missing");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string stand_in_engine_archive() {
  using Kind = TarEntry::Kind;
  // Each folder is listed before its contents, and the link's target is relative to the link's own
  // folder.
  return make_tar_gz({
      {"piper/", Kind::Folder, "", 0755},
      {"piper/piper", Kind::File, piper_stand_in_script(), 0755},
      {"piper/libstand-in.so.1.2", Kind::File, "not a library", 0644},
      {"piper/libstand-in.so.1", Kind::Symlink, "libstand-in.so.1.2"},
      {"piper/espeak-ng-data/", Kind::Folder, "", 0755},
      {"piper/espeak-ng-data/phontab", Kind::File, "phonemes", 0644},
  });
}

void place_stand_in_engine(const fs::path& base) {
  const fs::path engine = base / "piper" / "piper";
  write_file(engine, piper_stand_in_script());
  // A file made through a stream gets no execute bit, so the engine could not be started without
  // this; the mode becomes exactly 0750.
  fs::permissions(engine, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

void place_voice_files(const fs::path& base, std::string_view voice_id) {
  write_file(base / "piper" / "voices" / (std::string(voice_id) + ".onnx"), "model");
  write_file(base / "piper" / "voices" / (std::string(voice_id) + ".onnx.json"), "{}");
}

void set_stand_in_mode(const fs::path& base, std::string_view mode) {
  // Replaces the earlier mode; "" leaves an empty file, not a missing one.
  write_file(base / "piper" / "stand-in-mode", mode);
}

std::vector<std::string> stand_in_runs(const fs::path& base) {
  std::vector<std::string> lines;
  std::istringstream text(read_file(base / "piper" / "stand-in-runs"));
  // A newline after the last run adds no empty entry.
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

}  // namespace testing_support

#include "speech/piper_status.h"

#include <gtest/gtest.h>

#include "json/list_writer.h"
#include "speech/piper_paths.h"
#include "speech/voice_catalogue.h"
#include "testing/piper_stand_in.h"
#include "testing/temp_dir.h"

namespace speech {
namespace {

using testing_support::place_voice_files;

TEST(PiperStatus, AFreshFolderHasNothingInstalledAndTheWholeCatalogue) {
  testing_support::TempDir dir;
  // Comparing the whole text fixes the key names, their order and the order of the voices, not
  // just the values.
  EXPECT_EQ(
      json::record_text(read_piper_status(dir.path())),
      R"({"engine_installed":false,"voices":[)"
      R"({"id":"en_US-lessac-medium","name":"Lessac","lang":"en-US","quality":"medium","installed":false,"approx_bytes":63000000},)"
      R"({"id":"en_US-amy-medium","name":"Amy","lang":"en-US","quality":"medium","installed":false,"approx_bytes":63000000},)"
      R"({"id":"en_US-ryan-high","name":"Ryan","lang":"en-US","quality":"high","installed":false,"approx_bytes":121000000},)"
      R"({"id":"en_GB-alba-medium","name":"Alba","lang":"en-GB","quality":"medium","installed":false,"approx_bytes":63000000},)"
      R"({"id":"en_GB-northern_english_male-medium","name":"Northern English","lang":"en-GB","quality":"medium","installed":false,"approx_bytes":63000000}]})");
}

TEST(PiperStatus, AVoiceIsInstalledWhenBothItsFilesExistEvenWithoutTheEngine) {
  testing_support::TempDir dir;
  place_voice_files(dir.path(), "en_US-amy-medium");
  place_voice_files(dir.path(), "en_GB-alba-medium");
  // Leaves alba with its model alone, the half-installed case that must read as false.
  std::filesystem::remove(piper_voice_config_path(dir.path(), "en_GB-alba-medium"));
  const PiperStatus status = read_piper_status(dir.path());
  EXPECT_FALSE(status.engine_installed);
  std::vector<bool> installed;
  for (const VoiceEntry& voice : status.voices) installed.push_back(voice.installed);
  // Positions follow the catalogue: amy is second and has both files, while alba is fourth and
  // lost one.
  EXPECT_EQ(installed, (std::vector<bool>{false, true, false, false, false}));

  testing_support::place_stand_in_engine(dir.path());
  // The status has to be read again, since the earlier one is a snapshot and does not follow the
  // disk.
  EXPECT_TRUE(read_piper_status(dir.path()).engine_installed);
}

TEST(VoiceCatalogue, IdsMatchExactlyAndTheRefusalQuotesTheIdAsGiven) {
  EXPECT_EQ(find_catalogue_voice("en_GB-northern_english_male-medium")->name, "Northern English");
  // Near misses in letter case, outer spaces and separator must all fail, because the lookup
  // itself neither trims nor folds; trimming is left to its caller.
  for (std::string_view near :
       {"EN_US-lessac-medium", " en_US-lessac-medium", "en_US-lessac-medium ", "en-US-amy-medium", ""}) {
    EXPECT_FALSE(find_catalogue_voice(near)) << near;
  }
  // The leading space stays inside the quotes.
  EXPECT_EQ(not_an_offered_voice(" en_US-Amy"), "\u201c en_US-Amy\u201d is not one of the offered voices.");
}

}  // namespace
}  // namespace speech

// Test helpers around the speech engine's stand-in (testdata/
// piper_engine_stand_in.sh, a script that keeps the engine's contract and
// speaks no word): the engine installed from it, its release archive, the
// fault it is told to show, and the runs it recorded.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

std::string piper_stand_in_script();
// A release archive whose engine, "piper/piper", is the stand-in, with a
// library and a link to it beside it, all under the top folder "piper".
std::string stand_in_engine_archive();

// The engine under the data folder `base` as an install leaves it.
void place_stand_in_engine(const std::filesystem::path& base);
// The two files of a catalogue voice.
void place_voice_files(const std::filesystem::path& base, std::string_view voice_id);
// Makes the stand-in show the fault `mode` (a word of its script); "" for none.
void set_stand_in_mode(const std::filesystem::path& base, std::string_view mode);
// The lines it appended to "stand-in-runs": each run's arguments, and
// "overlap" for a run that met another.
std::vector<std::string> stand_in_runs(const std::filesystem::path& base);

}  // namespace testing_support

#include "speech/synthesis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <future>
#include <set>

#include "json/list_writer.h"
#include "speech/piper_paths.h"
#include "speech/synthesis_lock.h"
#include "testing/piper_stand_in.h"
#include "testing/temp_dir.h"
#include "testing/waiting.h"
#include "text/base64.h"

namespace speech {
namespace {

using namespace std::chrono_literals;
using testing_support::stand_in_runs;

// The engine (the stand-in) and two voices in place, so that nothing is
// downloaded: the sources point at a port nobody listens on.
class Synthesis : public ::testing::Test {
 protected:
  Synthesis() {
    testing_support::place_stand_in_engine(base());
    testing_support::place_voice_files(base(), "en_US-lessac-medium");
    testing_support::place_voice_files(base(), "en_US-amy-medium");
  }
  const std::filesystem::path& base() const { return dir_.path(); }

  ov::Outcome<SpeechResult> speak(std::string_view text, std::optional<std::string> voice = std::nullopt,
                                  double rate = 1.0) {
    return synthesize_speech(base(), text, voice, rate, setup_);
  }
  // Expects a failure and gives its message. EXPECT_FALSE does not end the test, so an unexpected
  // success gives an empty string instead of calling error() on a result that holds a value.
  std::string error_of(std::string_view text, std::optional<std::string> voice = std::nullopt) {
    auto spoken = speak(text, std::move(voice));
    EXPECT_FALSE(spoken) << text;
    return spoken ? std::string() : spoken.error();
  }
  // The samples of the stand-in's WAV: the passage it was given.
  static std::string passage_in(const SpeechResult& result) {
    auto wav = text::base64_decode(result.audio);
    // substr throws when it starts beyond the end, so a shorter or undecodable answer becomes an
    // empty passage here.
    return wav && wav->size() >= 44 ? wav->substr(44) : std::string();
  }
  // The part of one recorded command line before " --length_scale". A run that was not recorded
  // gives an empty string, so the comparison fails instead of reading past the list.
  std::string model_argument(std::size_t run) {
    const auto runs = stand_in_runs(base());
    return run < runs.size() ? runs[run].substr(0, runs[run].find(" --length_scale")) : std::string();
  }

  testing_support::TempDir dir_;
  SynthesisSetup setup_{SpeechSources{"http://127.0.0.1:9/engine.tar.gz", "00", "http://127.0.0.1:9/voices"}};
};

TEST_F(Synthesis, AnswersTheEnginesWavInBase64WithTheVoiceNameAndTheRateAsAsked) {
  auto spoken = speak("  Read this, please.\n", std::nullopt, 1.0);
  ASSERT_TRUE(spoken) << spoken.error();
  auto wav = text::base64_decode(spoken->audio);
  ASSERT_TRUE(wav);
  EXPECT_TRUE(wav->starts_with("RIFF"));
  EXPECT_EQ(spoken->bytes, wav->size());
  EXPECT_EQ(passage_in(*spoken), "Read this, please.");
  // Compared from "content_type" on, which leaves out what stands before it. The 62 bytes are the
  // 44 before the samples and the 18 characters of the passage.
  EXPECT_EQ(json::record_text(*spoken).substr(json::record_text(*spoken).find("\"content_type\"")),
            R"("content_type":"audio/wav","bytes":62,"voice":"Lessac","rate":1.0})");
  // The output file lives only while the engine runs.
  EXPECT_FALSE(path_exists(piper_output_path(base())));
  EXPECT_EQ(stand_in_runs(base()),
            std::vector<std::string>{"--model " + piper_voice_model_path(base(), "en_US-lessac-medium").string() +
                                     " --length_scale 1 --output_file " + piper_output_path(base()).string()});
}

// The limit counts characters after trimming, not bytes: 4000 two-byte letters pass even with a
// blank on each side, and one more "e" makes 4001 and is refused. U+3000 counts as white space as
// well.
TEST_F(Synthesis, APassageMustHoldTextAndFitOneUtteranceBeforeAnythingRuns) {
  std::string accented;
  for (int i = 0; i < 4000; ++i) accented += "\xc3\xa9";
  EXPECT_EQ(error_of(" \n\t\u3000 "), "There is no text in this passage to read.");
  EXPECT_EQ(error_of(accented + "e"), "This passage is too long for one utterance; send it in shorter chunks.");
  EXPECT_EQ(error_of("Hello", "EN_US-lessac-medium"),
            "\u201cEN_US-lessac-medium\u201d is not one of the offered voices.");
  EXPECT_EQ(error_of("Hello", "  en_US-nobody  "), "\u201cen_US-nobody\u201d is not one of the offered voices.");
  EXPECT_TRUE(stand_in_runs(base()).empty());
  // Exactly 4000 characters (8000 bytes) are one utterance.
  auto spoken = speak(" " + accented + " ");
  ASSERT_TRUE(spoken) << spoken.error();
  EXPECT_EQ(passage_in(*spoken), accented);
}

TEST_F(Synthesis, ABlankVoiceIsTheDefaultAndAnIdIsTrimmed) {
  struct Case {
    std::optional<std::string> voice;
    const char* name;
    const char* model;
  };
  const Case cases[] = {{std::nullopt, "Lessac", "en_US-lessac-medium"},
                        {"", "Lessac", "en_US-lessac-medium"},
                        {" \t", "Lessac", "en_US-lessac-medium"},
                        {" en_US-amy-medium\n", "Amy", "en_US-amy-medium"}};
  // Each call adds one run, so the index of the case is also the index of its run.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto spoken = speak("Hello", cases[i].voice);
    ASSERT_TRUE(spoken) << spoken.error();
    EXPECT_EQ(spoken->voice, cases[i].name);
    EXPECT_EQ(model_argument(i), "--model " + piper_voice_model_path(base(), cases[i].model).string());
  }
}

TEST_F(Synthesis, TheRateBecomesTheLengthScaleAndIsAnsweredAsAsked) {
  struct Case {
    double rate;
    const char* scale;
    const char* answered;
  };
  // The scale is the reciprocal of the rate, held between 0.4 and 2: 1 / 1.5 gives 0.667, while
  // 0.1 would give 10 and is held at 2, and 10 would give 0.1 and is held at 0.4. The answer still
  // carries the rate as asked.
  const Case cases[] = {{0.1, "2", "0.1"}, {10, "0.4", "10.0"}, {1.5, "0.667", "1.5"}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto spoken = speak("Hello", std::nullopt, cases[i].rate);
    ASSERT_TRUE(spoken) << spoken.error();
    EXPECT_TRUE(json::record_text(*spoken).ends_with(std::string("\"rate\":") + cases[i].answered + "}"));
    // Matching up to " --output_file" pins the whole number; "2" alone would also match a scale
    // such as "2.5".
    EXPECT_NE(stand_in_runs(base())[i].find(std::string("--length_scale ") + cases[i].scale + " --output_file"),
              std::string::npos)
        << stand_in_runs(base())[i];
  }
}

TEST_F(Synthesis, EngineFaultsAreAnsweredWithTheirCause) {
  struct Case {
    const char* mode;
    const char* error;
  };
  for (const Case& c : {Case{"fail", "Piper failed to read this passage: the voice model is damaged"},
                        Case{"silent-fail", "Piper failed to read this passage: no output"},
                        Case{"no-output", "The audio was not written: No such file or directory"},
                        Case{"short", "Piper returned something that is not a WAV file."}}) {
    testing_support::set_stand_in_mode(base(), c.mode);
    EXPECT_EQ(error_of("Hello"), c.error) << c.mode;
    EXPECT_FALSE(path_exists(piper_output_path(base())));
  }
  // "RIFF", four bytes, "WAVE" and one byte more is a WAV file.
  testing_support::set_stand_in_mode(base(), "thirteen");
  auto spoken = speak("Hello");
  ASSERT_TRUE(spoken) << spoken.error();
  EXPECT_EQ(spoken->bytes, 13u);
  EXPECT_EQ(spoken->audio, text::base64_encode("RIFF\x01\x02\x03\x04WAVEx"));
}

TEST_F(Synthesis, AnEngineThatHangsIsStoppedAndTheNextOneRuns) {
  setup_.engine_time_limit = 3s;
  testing_support::set_stand_in_mode(base(), "hang");
  EXPECT_EQ(error_of("Hello"), "Piper did not finish: it ran past its time limit and was stopped");
  // The second call must get through after the stopped one, so nothing of the hung run may still
  // block it.
  testing_support::set_stand_in_mode(base(), "");
  auto spoken = speak("Again");
  ASSERT_TRUE(spoken) << spoken.error();
  EXPECT_EQ(passage_in(*spoken), "Again");
}

TEST_F(Synthesis, OneEngineRunsAtATimeAndEachCallGetsItsOwnAudio) {
  testing_support::set_stand_in_mode(base(), "hold");
  std::vector<std::future<ov::Outcome<SpeechResult>>> calls;
  for (const char* passage : {"first", "second", "third"}) {
    // std::launch::async starts a thread for each call. Under the default policy a call could be
    // put off until get(), and the wait below might never see two callers queue.
    calls.push_back(std::async(std::launch::async, [this, passage] { return speak(passage); }));
  }
  // One engine holds the lock; the two other calls queue for it.
  ASSERT_TRUE(testing_support::eventually("one engine run and two calls waiting", [&] {
    return stand_in_runs(base()).size() == 1 && SpeechSynthesisLock::process().waiting() == 2;
  }));
  EXPECT_EQ(stand_in_runs(base()).size(), 1u);
  // The temporary stream closes the file at the end of the statement, so "go" is written out
  // before the first get() waits.
  std::ofstream(base() / "piper" / "stand-in-release") << "go";
  // A set, because the test does not depend on the order in which the calls run. Two calls given
  // the same audio would leave fewer than three entries.
  std::set<std::string> passages;
  for (auto& call : calls) {
    auto spoken = call.get();
    ASSERT_TRUE(spoken) << spoken.error();
    passages.insert(passage_in(*spoken));
  }
  EXPECT_EQ(passages, (std::set<std::string>{"first", "second", "third"}));
  const auto runs = stand_in_runs(base());
  EXPECT_EQ(runs.size(), 3u);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "overlap"), 0);
}

TEST(LastErrorLine, TheLastLineTrimmedOrNoOutput) {
  struct Case {
    std::string_view output;
    const char* line;
  };
  // A line break at the end starts no new line: "first\r\n  second\r\n" gives "second", without
  // its indent. A byte that is not UTF-8 becomes U+FFFD.
  for (const Case& c :
       {Case{"", "no output"}, Case{"one", "one"}, Case{"one\n", "one"}, Case{"first\r\n  second\r\n", "second"},
        Case{"a\nb", "b"}, Case{"bad \xff byte\n", "bad \uFFFD byte"}}) {
    EXPECT_EQ(last_error_line(c.output), c.line) << c.output;
  }
}

}  // namespace
}  // namespace speech

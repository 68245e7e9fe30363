/*
 * Runs the speech commands through the command fixture against a server on this machine, so
 * installs go through their real download path without leaving it. Environment variables set by
 * the fixture point the downloads at that server, which picks its reply by the request's path: at
 * once, slowly, or stalling part way. The server's record of requests shows what a command fetched
 * and, as often, that it fetched nothing. The tests of progress start an install without waiting
 * for its answer and read the job board while it runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testing/command_test_fixture.h"
#include "net/sha256.h"
#include "testing/loopback_http_server.h"
#include "testing/piper_stand_in.h"
#include "text/base64.h"

namespace app {
namespace {

using testing_support::CannedReply;
using testing_support::ReceivedRequest;

// The speech commands with their downloads pointed at a loopback host that
// serves the engine stand-in's release archive and the voice files.
class SpeechCommands : public CommandTest {
 protected:
  // About three seconds at 32 KiB a second.
  static std::string slow_model() { return std::string(96 * 1024, 'm'); }

  // The members are built before this body runs, so the server already has its address. The digest
  // is taken from the very bytes the server hands out, which is what lets an install accept them.
  SpeechCommands() : archive_(testing_support::stand_in_engine_archive()) {
    ::setenv("OSTRAVELLIUM_TEST_PIPER_RELEASE_URL", (server_.base_url() + "/release.tar.gz").c_str(), 1);
    ::setenv("OSTRAVELLIUM_TEST_PIPER_ARCHIVE_SHA256", net::sha256_hex(archive_).c_str(), 1);
    ::setenv("OSTRAVELLIUM_TEST_PIPER_VOICES_URL", (server_.base_url() + "/voices").c_str(), 1);
  }
  // The variables belong to the whole process, so values left behind would reach the next test,
  // whose server has another address.
  ~SpeechCommands() override {
    // The stall limit is cleared here too, though a single test sets it; unsetting a name that was
    // not set does no harm.
    for (const char* name : {"OSTRAVELLIUM_TEST_PIPER_RELEASE_URL", "OSTRAVELLIUM_TEST_PIPER_ARCHIVE_SHA256",
                             "OSTRAVELLIUM_TEST_PIPER_VOICES_URL", "OSTRAVELLIUM_TEST_DOWNLOAD_STALL_SECONDS"}) {
      ::unsetenv(name);
    }
  }
  // Tests compare the whole list, so a repeated or unexpected download fails them just as a
  // missing one does.
  std::vector<std::string> targets() const {
    std::vector<std::string> seen;
    for (const auto& request : server_.requests()) seen.push_back(request.target);
    return seen;
  }

  // Must stay declared before `server_`: the handler reads it through `this`, so it has to exist
  // before the server starts and outlive it.
  std::string archive_;
  testing_support::LoopbackHttpServer server_{[this](const ReceivedRequest& request) {
    if (request.target == "/release.tar.gz") return CannedReply{.body = archive_};
    // Amy's model comes slowly, Alba's stalls part way.
    if (request.target.ends_with("/en_US-amy-medium.onnx")) {
      // The match is on the end of the path, so the `.onnx.json` file beside the model misses this
      // branch and gets the quick reply further down.
      return CannedReply{.body = slow_model(), .bytes_per_second = 32 * 1024};
    }
    // Stops after 4096 of 98304 bytes, so the transfer can end only by the stall limit or by the
    // client giving up.
    if (request.target.ends_with("/en_GB-alba-medium.onnx"))
      return CannedReply{.body = slow_model(), .stall_after = 4096};
    // Has to come after the two slow models, whose paths begin with /voices/ as well.
    if (request.target.starts_with("/voices/")) return CannedReply{.body = "voice " + request.target};
    return CannedReply{.status = 404};
  }};
};

TEST_F(SpeechCommands, TheFirstReadingInstallsTheEngineAndTheVoiceThenReadsAloud) {
  EXPECT_EQ(ok("piper_status").find("engine_installed")->as_bool(), false);
  // A null voice falls back to Lessac, and the whole number 2 comes back as "2.0" because the rate
  // is read as a double.
  const json::Value spoken = ok("piper_speech", R"({"text":"  Hello there  ","voiceId":null,"rate":2})");
  EXPECT_EQ(text_of(spoken, "content_type"), "audio/wav");
  EXPECT_EQ(text_of(spoken, "voice"), "Lessac");
  EXPECT_EQ(json::to_text(*spoken.find("rate")), "2.0");
  const auto wav = text::base64_decode(text_of(spoken, "audio"));
  ASSERT_TRUE(wav);
  EXPECT_EQ(spoken.find("bytes")->as_uint(), wav->size());
  // The audio ends with the text the engine was given: "Hello there" without the blanks around it
  // shows that the text is trimmed first.
  EXPECT_TRUE(wav->starts_with("RIFF") && wav->ends_with("Hello there"));
  EXPECT_EQ(targets(),
            (std::vector<std::string>{"/release.tar.gz", "/voices/en/en_US/lessac/medium/en_US-lessac-medium.onnx",
                                      "/voices/en/en_US/lessac/medium/en_US-lessac-medium.onnx.json"}));
  const json::Value status = ok("piper_status");
  EXPECT_TRUE(status.find("engine_installed")->as_bool());
  // Lessac is the first voice listed and Amy the second, so only the voice that was read with
  // counts as installed.
  EXPECT_TRUE(status.find("voices")->as_array()[0].find("installed")->as_bool());
  EXPECT_FALSE(status.find("voices")->as_array()[1].find("installed")->as_bool());
  // A second reading downloads nothing.
  ok("piper_speech", R"({"text":"Again","rate":1})");
  // The three requests are those of the first reading. This call also leaves `voiceId` out, which
  // picks the same voice as null did.
  EXPECT_EQ(targets().size(), 3u);
}

TEST_F(SpeechCommands, AnEngineFolderThatCannotBeMadeIsNamedOnceBeforeTheSystemsText) {
  const std::filesystem::path folder = state_->data_dir / "piper";
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // commands try to make a folder of that name.
  std::ofstream(folder) << "a file where the engine folder goes";
  EXPECT_EQ(err("piper_install_engine"), "Could not create " + folder.string() + ": File exists");
  EXPECT_EQ(err("piper_install_voice", R"({"voiceId":"en_US-amy-medium"})"),
            "Could not create " + folder.string() + ": File exists");
  // The folder is made before the first request, so an install that has nowhere to write downloads
  // nothing.
  EXPECT_TRUE(targets().empty());
}

TEST_F(SpeechCommands, InstallsAnswerNullOrTheInstallsOwnMessage) {
  EXPECT_EQ(err("piper_install_voice", R"({"voiceId":"en_us-amy-medium"})"),
            "\u201c"
            "en_us-amy-medium\u201d is not one of the offered voices.");
  // The id is checked against the offered voices before the network is used; `us` in place of `US`
  // is enough to be refused.
  EXPECT_TRUE(targets().empty());
  EXPECT_EQ(call("piper_install_engine"), R"({"ok":null})");
  // The second install finds the engine in place: the list below holds the release archive once.
  EXPECT_EQ(call("piper_install_engine"), R"({"ok":null})");
  EXPECT_EQ(call("piper_install_voice", R"({"voiceId":"en_US-ryan-high"})"), R"({"ok":null})");
  EXPECT_EQ(targets(), (std::vector<std::string>{"/release.tar.gz", "/voices/en/en_US/ryan/high/en_US-ryan-high.onnx",
                                                 "/voices/en/en_US/ryan/high/en_US-ryan-high.onnx.json"}));
  // The message quotes the id without its outer blanks, so it is trimmed before the lookup, while
  // the capital in `Alba` still counts.
  EXPECT_EQ(err("piper_speech", R"({"text":"Hi","voiceId":" en_GB-Alba-medium ","rate":1})"),
            "\u201c"
            "en_GB-Alba-medium\u201d is not one of the offered voices.");
}

TEST_F(SpeechCommands, AnEngineArchiveOfAnotherDigestIsRefusedUnchanged) {
  ::setenv("OSTRAVELLIUM_TEST_PIPER_ARCHIVE_SHA256", net::sha256_hex("not the release").c_str(), 1);
  // The served archive is the usual one and only the expected digest differs, so the refusal comes
  // from comparing the two.
  EXPECT_EQ(err("piper_install_engine"), "The download at " + server_.base_url() +
                                             "/release.tar.gz does not match the expected release; it was deleted.");
  EXPECT_EQ(ok("piper_status").find("engine_installed")->as_bool(), false);
}

// The stall limit is shortened to one second, so a download lasting several
// seconds shows that only a stall, never the time a transfer takes, ends it.
TEST_F(SpeechCommands, AVoiceDownloadReportsItsBytesWhileItRunsAndAStalledOneFailsSayingSo) {
  ::setenv("OSTRAVELLIUM_TEST_DOWNLOAD_STALL_SECONDS", "1", 1);
  // Puts the engine on disk without a download, so the test begins at the voice.
  testing_support::place_stand_in_engine(dir_.path());
  EXPECT_EQ(call("get_job_progress", R"({"job":"piper_install"})"), R"({"ok":null})");
  // A promise can only be moved. Sharing it lets the lambda below be copied and keeps the promise
  // alive until the answer arrives.
  auto promise = std::make_shared<std::promise<Answer>>();
  auto answered = promise->get_future();
  // Called directly rather than through `call`, so that this thread is free to read the board
  // while the install runs.
  handle_invoke(state_, CommandCall{"piper_install_voice", testing_support::parsed(R"({"voiceId":"en_US-amy-medium"})"),
                                    Responder([promise](Answer a) { promise->set_value(std::move(a)); })});
  const std::string total = std::to_string(slow_model().size());
  std::string seen;
  // The total is 96 * 1024 = 98304. The last condition rejects "done":98304, so a finished
  // transfer cannot pass for a part of one.
  EXPECT_TRUE(testing_support::eventually("part of Amy's model received, of its whole size", [&] {
    seen = call("get_job_progress", R"({"job":"piper_install"})");
    return seen.starts_with(R"({"ok":{"job":"piper_install","step":"voice","done":)") &&
           seen.ends_with(R"(,"total":)" + total + R"(,"chunks":null}})") && !seen.contains(R"("done":)" + total);
  })) << seen;
  ASSERT_EQ(answered.wait_for(testing_support::kDeadline), std::future_status::ready);
  EXPECT_EQ(answered.get().envelope(), R"({"ok":null})");
  // The work's progress scope ends before `run_or_join` returns, so the board is already empty
  // when the answer is out.
  EXPECT_EQ(call("get_job_progress", R"({"job":"piper_install"})"), R"({"ok":null})");
  EXPECT_TRUE(ok("piper_status").find("voices")->as_array()[1].find("installed")->as_bool());

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(err("piper_install_voice", R"({"voiceId":"en_GB-alba-medium"})"),
            "The download stopped early: no data arrived for 1 second");
  // The limit is one second; the rest of the twenty is slack for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_EQ(call("get_job_progress", R"({"job":"piper_install"})"), R"({"ok":null})");
  // A model that arrived in part does not make its voice installed.
  EXPECT_FALSE(ok("piper_status").find("voices")->as_array()[3].find("installed")->as_bool());
}

// A screen opened again during a download starts the install once more: that
// start joins the running one, which goes on telling its bytes, and the voice
// is fetched once.
TEST_F(SpeechCommands, AnInstallStartedWhileTheSameOneRunsJoinsItAndItsProgressStays) {
  testing_support::place_stand_in_engine(dir_.path());
  const std::string amy = R"({"voiceId":"en_US-amy-medium"})";
  const std::string voice_bytes = R"({"ok":{"job":"piper_install","step":"voice","done":)";
  auto first = start("piper_install_voice", amy);
  // Bytes on the board mean that the first run is already in the table of shared jobs, so the
  // second start finds it and joins it.
  ASSERT_TRUE(testing_support::eventually("part of Amy's model received", [&] {
    return call("get_job_progress", R"({"job":"piper_install"})").starts_with(voice_bytes);
  }));
  // The bytes of the one download, or none while nothing is told.
  const auto received = [&]() -> std::optional<std::uint64_t> {
    const json::Value progress = ok("get_job_progress", R"({"job":"piper_install"})");
    // The command answers null while no job is told, and null has no members to look up.
    const json::Value* done = progress.is_object() ? progress.find("done") : nullptr;
    return done ? std::optional(done->as_uint()) : std::nullopt;
  };
  auto second = start("piper_install_voice", amy);
  const std::uint64_t when_joined = received().value_or(0);
  // At 32 KiB a second, 8 KiB more takes about a quarter of a second. Joined at 40000 bytes, the
  // count must reach 48192, so the board has to keep moving after the join.
  EXPECT_TRUE(testing_support::eventually("more of the download told while the second start waits", [&] {
    const auto now = received();
    return now && *now >= when_joined + 8 * 1024;
  }));
  ASSERT_EQ(first.wait_for(testing_support::kDeadline), std::future_status::ready);
  ASSERT_EQ(second.wait_for(testing_support::kDeadline), std::future_status::ready);
  EXPECT_EQ(first.get().envelope(), R"({"ok":null})");
  EXPECT_EQ(second.get().envelope(), R"({"ok":null})");
  const auto targets_seen = targets();
  // Counts the model alone, since the path of its `.json` file is a different string.
  EXPECT_EQ(std::count(targets_seen.begin(), targets_seen.end(), "/voices/en/en_US/amy/medium/en_US-amy-medium.onnx"),
            1);
  EXPECT_EQ(call("get_job_progress", R"({"job":"piper_install"})"), R"({"ok":null})");
}

TEST_F(SpeechCommands, ArgumentsAreReadInOrderAndTheCommandsNeedASignIn) {
  EXPECT_EQ(err("piper_speech", R"({"rate":1})"),
            "invalid args `text` for command `piper_speech`: command piper_speech missing required key text");
  // `rate` is missing here too, yet the complaint is about `voiceId`, which is read before it.
  EXPECT_EQ(err("piper_speech", R"({"text":"Hi","voiceId":3})"),
            "invalid args `voiceId` for command `piper_speech`: invalid type: integer `3`, expected a string");
  EXPECT_EQ(err("piper_speech", R"({"text":"Hi"})"),
            "invalid args `rate` for command `piper_speech`: command piper_speech missing required key rate");
  EXPECT_EQ(err("piper_install_voice"),
            "invalid args `voiceId` for command `piper_install_voice`: command piper_install_voice missing required "
            "key voiceId");
  call("profile_logout");
  for (const char* name : {"piper_status", "piper_install_engine", "piper_install_voice", "piper_speech"}) {
    // One set of arguments holds what each of the four commands needs, so the refusal can only be
    // about the sign-in.
    EXPECT_EQ(err(name, R"({"voiceId":"en_US-amy-medium","text":"Hi","rate":1})"), "Sign in first.") << name;
  }
  EXPECT_TRUE(targets().empty());
}

}  // namespace
}  // namespace app

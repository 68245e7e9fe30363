#include "base/try.h"
#include "main/command_bodies.h"
#include "main/job_progress.h"
#include "main/task_runtime.h"
#include "speech/piper_install.h"
#include "speech/piper_status.h"
#include "speech/synthesis.h"

namespace app::commands {
namespace {

// A blocking job's own outcome, or the join-failure text when the job did
// not complete.
template <class T>
ov::Outcome<T> settled(ov::Outcome<ov::Outcome<T>> joined) {
  if (!joined) return std::unexpected(std::move(joined.error()));
  return std::move(*joined);
}

// An install's downloads told on the board while the install runs.
speech::InstallProgress posted_to(ProgressScope& scope) {
  return [&scope](std::string_view file, std::uint64_t received, std::optional<std::uint64_t> total) {
    scope.post(file, received, total);
  };
}

}  // namespace

ov::Outcome<std::string> piper_status(const CommandContext& c) {
  return reply(ov::Outcome<speech::PiperStatus>(speech::read_piper_status(c.state.data_dir)));
}

// An install runs once at a time per engine or voice: a second start joins it
// and the one run's downloads stay on the board.
ov::Outcome<std::string> piper_install_engine(const CommandContext& c) {
  const std::filesystem::path base = c.state.data_dir;
  return c.state.shared_jobs->run_or_join("piper_install_engine", [&] {
    ProgressScope scope(*c.state.progress, kPiperInstallJob);
    return reply(settled(run_blocking("The speech engine install failed: ", [base, progress = posted_to(scope)] {
      return speech::install_piper_engine(base, speech::configured_speech_sources(), progress);
    })));
  });
}

ov::Outcome<std::string> piper_install_voice(const CommandContext& c) {
  const std::filesystem::path base = c.state.data_dir;
  OV_TRY(std::string voice_id, c.args.text("voiceId"));
  return c.state.shared_jobs->run_or_join("piper_install_voice " + voice_id, [&] {
    ProgressScope scope(*c.state.progress, kPiperInstallJob);
    return reply(settled(run_blocking("The voice install failed: ", [base, voice_id, progress = posted_to(scope)] {
      return speech::install_piper_voice(base, voice_id, speech::configured_speech_sources(), progress);
    })));
  });
}

ov::Outcome<std::string> piper_speech(const CommandContext& c) {
  const std::filesystem::path base = c.state.data_dir;
  OV_TRY(std::string text, c.args.text("text"));
  OV_TRY(std::optional<std::string> voice_id, c.args.optional_text("voiceId"));
  OV_TRY(double rate, c.args.f64("rate"));
  return reply(settled(run_blocking("Piper could not be run: ", [base, text, voice_id, rate] {
    return speech::synthesize_speech(base, text, voice_id, rate,
                                     speech::SynthesisSetup{speech::configured_speech_sources()});
  })));
}

}  // namespace app::commands

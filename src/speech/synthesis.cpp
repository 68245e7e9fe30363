/*
 * Turns a passage into Base64 audio through one run of the engine. The cheap checks on text and
 * voice come first, then the installation, and only then the process-wide lock, under which the
 * engine writes a file that is read back and deleted. Each failure returns early with a sentence
 * for the caller, and those after the engine has run also remove the output file.
 */
#include "speech/synthesis.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/format.h"
#include "speech/child_process.h"
#include "speech/length_scale.h"
#include "speech/piper_install.h"
#include "speech/piper_paths.h"
#include "speech/synthesis_lock.h"
#include "speech/voice_catalogue.h"
#include "text/base64.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace speech {
namespace {

// The three failures that carry the system's reason after fixed words.
std::string could_not_read_passage(std::string_view reason) {
  return ov::format("Piper could not read the passage: {}", reason);
}
std::string did_not_finish(std::string_view reason) { return ov::format("Piper did not finish: {}", reason); }
std::string audio_not_written(std::string_view reason) { return ov::format("The audio was not written: {}", reason); }

// The whole file, or the system's reason.
ov::Outcome<std::string> read_whole_file(const std::filesystem::path& path) {
  // O_CLOEXEC keeps the descriptor out of a program started by another thread during the read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      // A read of zero bytes is the end of the file; a read interrupted by a signal is simply
      // tried again.
      break;
    } else if (errno != EINTR) {
      // Saved before close(), which may overwrite errno.
      const int e = errno;
      ::close(fd);
      return std::unexpected(std::string(std::strerror(e)));
    }
  }
  ::close(fd);
  return bytes;
}

// A missing file or a failed removal is ignored, so cleaning up never replaces the result or error
// being returned.
void remove_quietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

// Drops one final newline, then takes what follows the last remaining one: "a\nb\r\n" gives "b".
// The views point into the local text, so the result is returned as a copy.
std::string last_error_line(std::string_view error_output) {
  const std::string text = text::to_valid_utf8(error_output);
  std::string_view rest = text;
  if (rest.ends_with('\n')) rest.remove_suffix(1);
  if (text.empty()) return "no output";
  const auto start = rest.rfind('\n');
  std::string_view line = start == std::string_view::npos ? rest : rest.substr(start + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return std::string(text::trim(line));
}

ov::Outcome<SpeechResult> synthesize_speech(const std::filesystem::path& base, std::string_view text,
                                            const std::optional<std::string>& voice_id, double rate,
                                            const SynthesisSetup& setup) {
  const std::string_view passage = text::trim(text);
  if (passage.empty()) return std::unexpected("There is no text in this passage to read.");
  // Counts characters rather than bytes, after trimming: 4000 two-byte letters pass although they
  // take 8000 bytes.
  if (text::count_scalars(passage) > kMaxPassageChars) {
    return std::unexpected("This passage is too long for one utterance; send it in shorter chunks.");
  }
  CatalogueVoice voice = kDefaultVoice;
  // A missing or blank id keeps the default voice; an unknown one is refused, not replaced by the
  // default.
  if (voice_id && !text::is_blank(*voice_id)) {
    const std::string_view wanted = text::trim(*voice_id);
    auto found = find_catalogue_voice(wanted);
    if (!found) return std::unexpected(not_an_offered_voice(wanted));
    voice = *found;
  }
  // Done before the lock is taken, so a slow download here does not keep the lock from other
  // callers.
  if (auto installed = install_piper_voice(base, voice.id, setup.sources); !installed) {
    return std::unexpected(std::move(installed.error()));
  }

  // Held until the function returns, because every run in this process uses the same output path,
  // from the first removal to the last.
  const auto held = SpeechSynthesisLock::process().hold();
  const std::filesystem::path output = piper_output_path(base);
  // Clears a leftover, which would otherwise pass for new audio if the engine ended with 0 without
  // writing a file.
  remove_quietly(output);
  // The passage goes to the engine's input, not its arguments; the rate is passed on as a length
  // scale.
  ChildRun run{
      piper_engine_path(base),
      {"--model", piper_voice_model_path(base, voice.id).string(), "--length_scale", length_scale_text(rate),
       "--output_file", output.string()},
      piper_folder(base),
      std::string(passage),
      setup.engine_time_limit,
  };
  auto ended = run_child(run);
  if (!ended) {
    // A run that broke off may have left part of a file.
    remove_quietly(output);
    switch (ended.error().step) {
      case ChildFault::Step::Start:
        return std::unexpected(ov::format("Piper could not start: {}", ended.error().text));
      case ChildFault::Step::Input:
        return std::unexpected(could_not_read_passage(ended.error().text));
      case ChildFault::Step::Wait:
        return std::unexpected(did_not_finish(ended.error().text));
    }
  }
  if (ended->exit_code != 0) {
    remove_quietly(output);
    return std::unexpected(ov::format("Piper failed to read this passage: {}", last_error_line(ended->error_output)));
  }
  auto audio = read_whole_file(output);
  // Removed before the checks below, so unreadable or non-WAV output leaves nothing behind either.
  remove_quietly(output);
  if (!audio) return std::unexpected(audio_not_written(audio.error()));
  if (!is_wav_file(*audio)) return std::unexpected("Piper returned something that is not a WAV file.");
  // The size is that of the raw WAV, not of its longer Base64 text, and the rate is the caller's
  // own number.
  return SpeechResult{text::base64_encode(*audio), "audio/wav", audio->size(), std::string(voice.name), rate};
}

}  // namespace speech

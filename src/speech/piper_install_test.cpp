/*
 * Installs the engine and voices into a temporary data folder from a loopback server, then
 * compares the returned message, the files left on disk and the requests the server saw. A test
 * that needs other conditions first changes the fixture's archive, digest, reply or missing
 * targets, then calls sources(), which hashes the archive as it stands at that moment. Cases in
 * one loop share a data folder, so a failed install must leave it fit for the next case.
 */
#include "speech/piper_install.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include <algorithm>
#include <set>

#include "net/sha256.h"
#include "speech/engine_unpack.h"
#include "speech/piper_paths.h"
#include "speech/piper_status.h"
#include "testing/loopback_http_server.h"
#include "testing/piper_stand_in.h"
#include "testing/tar_archive.h"
#include "testing/temp_dir.h"

namespace speech {
namespace {

namespace fs = std::filesystem;
using testing_support::CannedReply;
using testing_support::ReceivedRequest;
using testing_support::TarEntry;
using Kind = TarEntry::Kind;

// A download host on loopback: the engine archive at /release.tar.gz (the
// stand-in's unless a test puts another) and the voices under /voices/.
class PiperInstall : public ::testing::Test {
 protected:
  PiperInstall() : archive_(testing_support::stand_in_engine_archive()) {}

  SpeechSources sources() const {
    // The digest follows the current archive_ unless digest_ overrides it, so a replaced archive
    // passes the digest check and reaches the unpacking. Call this after changing archive_, or the
    // digest belongs to the old bytes.
    return SpeechSources{server_.base_url() + "/release.tar.gz", digest_.value_or(net::sha256_hex(archive_)),
                         server_.base_url() + "/voices"};
  }
  const fs::path& base() const { return dir_.path(); }
  std::vector<std::string> targets() const {
    std::vector<std::string> seen;
    for (const auto& request : server_.requests()) seen.push_back(request.target);
    return seen;
  }
  // Every name left in the engine folder, and in the data folder beside it.
  std::vector<std::string> left_over() const {
    std::vector<std::string> names;
    // The iterator does not descend into linked folders by default, so a link is listed as one
    // name. Its order is unspecified, hence the sort below.
    for (const auto& entry : fs::recursive_directory_iterator(base())) {
      names.push_back(entry.path().lexically_relative(base()).string());
    }
    std::ranges::sort(names);
    return names;
  }

  testing_support::TempDir dir_;
  std::string archive_;
  // Set to make the installer expect a digest other than that of archive_.
  std::optional<std::string> digest_;
  // Replaces the whole reply for the archive, for instance with an error status or a body cut
  // short.
  std::optional<CannedReply> archive_reply_;
  // Request targets answered with 404, ahead of the other rules.
  std::set<std::string> missing_;
  // Declared last, so the members its handler reads are built before the server and destroyed
  // after it. They are read on each request, which lets a test change them between installs.
  testing_support::LoopbackHttpServer server_{[this](const ReceivedRequest& request) {
    if (missing_.contains(request.target)) return CannedReply{.status = 404, .body = "gone"};
    if (request.target == "/release.tar.gz") return archive_reply_.value_or(CannedReply{.body = archive_});
    if (request.target.starts_with("/voices/")) return CannedReply{.body = "voice file " + request.target};
    return CannedReply{.status = 404};
  }};
};

TEST_F(PiperInstall, TheEngineIsUnpackedIntoPlaceOnceAndThenLeftAlone) {
  auto installed = install_piper_engine(base(), sources());
  ASSERT_TRUE(installed) << installed.error();
  // The list is complete: neither the downloaded archive nor a staging folder remains after a
  // success.
  EXPECT_EQ(left_over(),
            (std::vector<std::string>{"piper", "piper/espeak-ng-data", "piper/espeak-ng-data/phontab",
                                      "piper/libstand-in.so.1", "piper/libstand-in.so.1.2", "piper/piper"}));
  struct stat info {};
  ASSERT_EQ(::stat(piper_engine_path(base()).c_str(), &info), 0);
  // The installer masks modes with 0777, which must keep the owner's execute bit or the engine
  // could not be run.
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  EXPECT_EQ(fs::read_symlink(base() / "piper" / "libstand-in.so.1"), "libstand-in.so.1.2");
  EXPECT_TRUE(read_piper_status(base()).engine_installed);

  // The second call finds the engine's file and returns before any download, so the server has
  // still seen one request.
  ASSERT_TRUE(install_piper_engine(base(), sources()));
  EXPECT_EQ(targets(), std::vector<std::string>{"/release.tar.gz"});
}

TEST_F(PiperInstall, ADataFolderWithAQuoteInItsNameInstallsLikeAnyOther) {
  // Neither of these two folders exists yet; the install creates them on the way to the engine
  // folder.
  const fs::path quoted = base() / "O'Neil" / "data";
  ASSERT_TRUE(install_piper_engine(quoted, sources()));
  EXPECT_TRUE(read_piper_status(quoted).engine_installed);
}

TEST_F(PiperInstall, AnArchiveThatIsNotTheReleaseOrNotWholeIsNeverUnpacked) {
  struct Case {
    const char* what;
    std::optional<std::string> digest;
    std::optional<CannedReply> reply;
    std::string message;  // whole, or its start when it ends in ": "
  };
  // The cut reply keeps the right digest, so its message shows that a short download is reported
  // as such and not as a mismatch.
  const Case cases[] = {
      {"digest mismatch", net::sha256_hex("another release"), std::nullopt,
       "The download at " + server_.base_url() +
           "/release.tar.gz does not match the expected release; it was deleted."},
      {"partial download", std::nullopt, CannedReply{.body = archive_, .cut_after = archive_.size() / 2},
       "The download stopped early: "},
      {"missing release", std::nullopt, CannedReply{.status = 404},
       "The download at " + server_.base_url() +
           "/release.tar.gz answered 404 Not Found; the voice catalogue may be out of date."},
  };
  for (const Case& c : cases) {
    // Both overrides are assigned on each pass, so an empty one clears what the previous case set.
    digest_ = c.digest;
    archive_reply_ = c.reply;
    auto installed = install_piper_engine(base(), sources());
    ASSERT_FALSE(installed) << c.what;
    if (c.message.ends_with(": ")) {
      EXPECT_TRUE(installed.error().starts_with(c.message)) << installed.error();
    } else {
      EXPECT_EQ(installed.error(), c.message);
    }
    // Only the empty engine folder is left. A failed download keeps no archive, unlike an archive
    // that arrives whole and is refused while unpacking.
    EXPECT_EQ(left_over(), std::vector<std::string>{"piper"}) << c.what;
    EXPECT_FALSE(read_piper_status(base()).engine_installed);
  }
}

TEST_F(PiperInstall, NoArchiveEntryMayLeaveTheEngineFolder) {
  const std::string engine = testing_support::piper_stand_in_script();
  struct Case {
    std::vector<TarEntry> entries;
    std::string refused;  // the entry named in the message
  };
  // Names and hard link targets are refused for any ".." piece. A symbolic link is judged by
  // depth: "piper/out" starts in a folder at depth 1, and "../../outside" takes it to 0 and then
  // below 0, so it is refused. Where the engine comes first, it is already in the staging folder
  // when the bad entry turns up.
  const std::vector<Case> cases = {
      {{{"piper/piper", Kind::File, engine, 0755}, {"../escaped", Kind::File, "x"}}, "../escaped"},
      {{{"piper/../../escaped", Kind::File, "x"}, {"piper/piper", Kind::File, engine, 0755}}, "piper/../../escaped"},
      {{{"/tmp/escaped-absolute", Kind::File, "x"}, {"piper/piper", Kind::File, engine, 0755}},
       "/tmp/escaped-absolute"},
      {{{"piper/piper", Kind::File, engine, 0755}, {"piper/out", Kind::Symlink, "../../outside"}}, "piper/out"},
      {{{"piper/piper", Kind::File, engine, 0755}, {"piper/etc", Kind::Symlink, "/etc"}}, "piper/etc"},
      {{{"piper/piper", Kind::File, engine, 0755}, {"piper/hard", Kind::Hardlink, "../../outside"}}, "piper/hard"},
  };
  for (const Case& c : cases) {
    archive_ = testing_support::make_tar_gz(c.entries);
    auto installed = install_piper_engine(base(), sources());
    ASSERT_FALSE(installed) << c.refused;
    // The message names the entry itself, also when the fault lies in the target of its link.
    EXPECT_EQ(installed.error(), "The voice engine archive could not be unpacked: the entry \u201c" + c.refused +
                                     "\u201d would land outside the engine folder");
    // Nothing is installed and nothing was written outside: the archive
    // stays for the next download to replace, the staging folder is gone.
    EXPECT_EQ(left_over(), (std::vector<std::string>{"piper", "piper/piper-engine.tar.gz"})) << c.refused;
    EXPECT_FALSE(fs::exists(fs::path("/tmp/escaped-absolute")));
    // left_over() shows anything that landed within the data folder; this looks beside that
    // folder.
    EXPECT_FALSE(fs::exists(base().parent_path() / "escaped"));
  }
}

TEST_F(PiperInstall, NoLinkMayResolveOutsideTheEngineFolderThroughAnotherLink) {
  const std::string engine = testing_support::piper_stand_in_script();
  std::string to_id;
  // Counted by its text, the target starts at depth 1, rises to 31 and falls back to 0, so the
  // check of each entry lets it through. On disk "b" is ".", so the 30 steps go nowhere and the 31
  // climbs reach the file system's root, where ".." stays put. Thirty links also keep below
  // Linux's limit of 40 in one lookup.
  for (int i = 0; i < 30; ++i) to_id += "b/";
  for (int i = 0; i < 31; ++i) to_id += "../";
  to_id += "usr/bin/id";
  struct Case {
    std::vector<TarEntry> entries;
    std::string refused;
  };
  // The first target counts as 1 + 3 - 4 = 0 by its text, yet on disk it climbs four folders from
  // the unpacked "piper". The second shows why links are resolved only after the whole archive is
  // unpacked: "b" does not exist yet when "out" is read.
  const std::vector<Case> cases = {
      {{{"piper/piper", Kind::File, engine, 0755},
        {"piper/b", Kind::Symlink, "."},
        {"piper/out", Kind::Symlink, "b/b/b/../../../.."}},
       "piper/out"},
      // The link that gives the first one its meaning comes after it.
      {{{"piper/piper", Kind::File, engine, 0755},
        {"piper/out", Kind::Symlink, "b/b/../.."},
        {"piper/b", Kind::Symlink, "."}},
       "piper/out"},
      // The engine itself a program of the system.
      {{{"piper/b", Kind::Symlink, "."}, {"piper/piper", Kind::Symlink, to_id}}, "piper/piper"},
      // A link that never ends resolves nowhere inside.
      {{{"piper/piper", Kind::File, engine, 0755}, {"piper/loop", Kind::Symlink, "loop/x"}}, "piper/loop"},
  };
  for (const Case& c : cases) {
    archive_ = testing_support::make_tar_gz(c.entries);
    auto installed = install_piper_engine(base(), sources());
    ASSERT_FALSE(installed) << c.refused;
    // The words "the link" instead of "the entry" show that the check after unpacking refused it,
    // not the check of each entry.
    EXPECT_EQ(installed.error(), "The voice engine archive could not be unpacked: the link \u201c" + c.refused +
                                     "\u201d resolves outside the engine folder");
    EXPECT_EQ(left_over(), (std::vector<std::string>{"piper", "piper/piper-engine.tar.gz"})) << c.refused;
    EXPECT_FALSE(read_piper_status(base()).engine_installed);
  }
}

TEST_F(PiperInstall, LinksThatStayInsideAreInstalledAsTheyAre) {
  // No entry creates the folder "piper/lib"; libarchive makes missing parent folders.
  // "voices-link" points at a name the archive does not hold, so a link with no target yet is
  // accepted as long as it stays inside.
  archive_ = testing_support::make_tar_gz({{"piper/piper", Kind::File, testing_support::piper_stand_in_script(), 0755},
                                           {"piper/lib.so.1", Kind::File, "library"},
                                           {"piper/lib/lib.so", Kind::Symlink, "../lib.so.1"},
                                           {"piper/b", Kind::Symlink, "."},
                                           {"piper/through", Kind::Symlink, "b/b/lib/../lib.so.1"},
                                           {"piper/voices-link", Kind::Symlink, "voices"}});
  auto installed = install_piper_engine(base(), sources());
  ASSERT_TRUE(installed) << installed.error();
  // Read after the move out of the staging folder, so the relative targets must hold in the final
  // place too.
  EXPECT_EQ(testing_support::read_file(base() / "piper" / "lib" / "lib.so"), "library");
  EXPECT_EQ(testing_support::read_file(base() / "piper" / "through"), "library");
}

// Lowers this process's file size limit for one test, with the signal that
// would end the process at the limit ignored: a write past it then fails as
// a write to a full disk does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    // Ignored before the limit drops, since the signal's default action ends the process. With it
    // ignored, the write fails with EFBIG.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. An unprivileged process cannot raise a hard limit again, and
    // the destructor has to restore the old value.
    const rlimit lowered{bytes, old_limit_.rlim_max};
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
  }
  ~FileSizeLimit() {
    // The limit goes back before the handler, so the signal is not live while the low limit still
    // holds.
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_limit_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(PiperInstall, AWriteThatFailsFailsTheInstallAndLeavesTheEarlierFilesAsTheyWere) {
  // What an earlier install left: a library of the engine and a voice.
  testing_support::place_voice_files(base(), "en_US-amy-medium");
  std::ofstream(base() / "piper" / "libstand-in.so.1.2") << "earlier library";
  // The new library comes before the entry that fails, so it is already unpacked at that point.
  // Were entries written straight into the engine folder, the earlier library would be lost.
  archive_ = testing_support::make_tar_gz({{"piper/piper", Kind::File, testing_support::piper_stand_in_script(), 0755},
                                           {"piper/libstand-in.so.1.2", Kind::File, "new library"},
                                           {"piper/espeak-ng-data/voices", Kind::File, "", 0644, 3 << 20}});
  // The limit holds for every file this process writes, the download included. An archive of 1 MiB
  // or more would fail there and not in the unpacking, where the 3 MiB entry is meant to fail.
  ASSERT_LT(archive_.size(), 1u << 20);
  ov::Outcome<void> installed;
  {
    // The limit ends with this block, before the checks below run; the result is declared outside
    // so that it outlives it.
    FileSizeLimit limit(1 << 20);
    installed = install_piper_engine(base(), sources());
  }
  ASSERT_FALSE(installed);
  EXPECT_TRUE(
      installed.error().starts_with("The voice engine archive could not be unpacked: the entry \u201c"
                                    "piper/espeak-ng-data/voices\u201d could not be written: "))
      << installed.error();
  // This is the system's text for EFBIG, which the unpacker adds in brackets after libarchive's
  // own words.
  EXPECT_NE(installed.error().find("File too large"), std::string::npos) << installed.error();
  EXPECT_EQ(left_over(), (std::vector<std::string>{"piper", "piper/libstand-in.so.1.2", "piper/piper-engine.tar.gz",
                                                   "piper/voices", "piper/voices/en_US-amy-medium.onnx",
                                                   "piper/voices/en_US-amy-medium.onnx.json"}));
  EXPECT_EQ(testing_support::read_file(base() / "piper" / "libstand-in.so.1.2"), "earlier library");
  EXPECT_FALSE(read_piper_status(base()).engine_installed);
}

TEST_F(PiperInstall, AnArchiveThatUnpacksPastItsCapsIsRefused) {
  const std::string engine = testing_support::piper_stand_in_script();
  std::vector<TarEntry> many = {{"piper/piper", Kind::File, engine, 0755}};
  // With the engine's entry this makes 10,001, one over the cap, so the refusal comes at the last
  // header.
  for (std::uint64_t i = 1; i <= kMaxUnpackedEntries; ++i)
    many.push_back({"piper/f" + std::to_string(i), Kind::File, ""});
  struct Case {
    std::string what;
    std::string archive;
    std::string reason;
  };
  // The huge entry is refused for the size its header announces, 536,870,913 bytes, before any of
  // its content is written.
  const Case cases[] = {
      {"one entry of 512 MiB and a byte",
       testing_support::make_tar_gz(
           {{"piper/piper", Kind::File, engine, 0755}, {"piper/huge", Kind::File, "", 0644, kMaxUnpackedBytes + 1}}),
       "the archive unpacks to more than 512 MiB, more than any engine release"},
      {"10,001 entries", testing_support::make_tar_gz(many),
       "the archive holds more than 10000 entries, more than any engine release"},
  };
  for (const Case& c : cases) {
    archive_ = c.archive;
    auto installed = install_piper_engine(base(), sources());
    ASSERT_FALSE(installed) << c.what;
    EXPECT_EQ(installed.error(), "The voice engine archive could not be unpacked: " + c.reason) << c.what;
    EXPECT_EQ(left_over(), (std::vector<std::string>{"piper", "piper/piper-engine.tar.gz"})) << c.what;
  }
}

TEST_F(PiperInstall, ADamagedHeaderIsNamedAsDamage) {
  // A tar header fills one 512-byte block and the folder has no content, so the second header
  // starts at byte 512.
  std::string tar = testing_support::make_tar({{"piper", Kind::Folder}, {"piper/piper", Kind::File, "x", 0755}});
  tar[512] ^= 0x20;  // the second header's name, which its checksum no longer matches
  // Compressed after the change, so gzip's own checksum holds and only the tar header is wrong.
  archive_ = testing_support::gzip(tar);
  auto installed = install_piper_engine(base(), sources());
  ASSERT_FALSE(installed);
  // An entry is counted once its header has been read, so the count stands at 1 here and the
  // message adds one.
  EXPECT_EQ(installed.error(),
            "The voice engine archive could not be unpacked: the header of entry 2 is damaged: "
            "Damaged tar archive");
  EXPECT_EQ(left_over(), (std::vector<std::string>{"piper", "piper/piper-engine.tar.gz"}));
}

TEST_F(PiperInstall, AnArchiveWithoutTheEngineDoesNotInstallIt) {
  // Without "piper/piper" the staging folder itself is taken as the root. The name "piper" there
  // is a folder and not a regular file, so the install stops before it moves anything.
  archive_ = testing_support::make_tar_gz({{"piper/README", Kind::File, "no engine here"}});
  auto installed = install_piper_engine(base(), sources());
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "The speech engine unpacked but piper is missing.");
  EXPECT_FALSE(read_piper_status(base()).engine_installed);
}

TEST_F(PiperInstall, AVoiceComesAfterTheEngineAndOnlyFromTheCatalogue) {
  // Differs from an offered voice only in the capital A: ids are matched exactly, and a refused
  // one causes no request at all.
  auto refused = install_piper_voice(base(), "en_US-Amy-medium", sources());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(),
            "\u201c"
            "en_US-Amy-medium\u201d is not one of the offered voices.");
  EXPECT_TRUE(targets().empty());

  auto installed = install_piper_voice(base(), "en_US-amy-medium", sources());
  ASSERT_TRUE(installed) << installed.error();
  // The order matters: the engine first, then the model, then its configuration.
  EXPECT_EQ(targets(), (std::vector<std::string>{"/release.tar.gz", "/voices/en/en_US/amy/medium/en_US-amy-medium.onnx",
                                                 "/voices/en/en_US/amy/medium/en_US-amy-medium.onnx.json"}));
  EXPECT_EQ(testing_support::read_file(piper_voice_config_path(base(), "en_US-amy-medium")),
            "voice file /voices/en/en_US/amy/medium/en_US-amy-medium.onnx.json");
  ASSERT_TRUE(install_piper_voice(base(), "en_US-amy-medium", sources()));
  // Still the three requests of the first install, as the engine and both voice files were found.
  EXPECT_EQ(targets().size(), 3u);
}

TEST_F(PiperInstall, AVoiceMissingOneFileIsDownloadedWholeAgain) {
  testing_support::place_stand_in_engine(base());
  testing_support::place_voice_files(base(), "en_GB-alba-medium");
  // A voice counts as installed only with both files, so the model left here is removed and
  // fetched again.
  fs::remove(piper_voice_config_path(base(), "en_GB-alba-medium"));
  missing_.insert("/voices/en/en_GB/alba/medium/en_GB-alba-medium.onnx.json");
  auto installed = install_piper_voice(base(), "en_GB-alba-medium", sources());
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "The download at " + server_.base_url() +
                                   "/voices/en/en_GB/alba/medium/en_GB-alba-medium.onnx.json answered 404 Not Found; "
                                   "the voice catalogue may be out of date.");
  // The model came anew; without its configuration the voice is not installed.
  EXPECT_EQ(testing_support::read_file(piper_voice_model_path(base(), "en_GB-alba-medium")),
            "voice file /voices/en/en_GB/alba/medium/en_GB-alba-medium.onnx");
  // The test takes index 3 to be this voice, so it depends on the order of the status list.
  EXPECT_FALSE(read_piper_status(base()).voices[3].installed);

  missing_.clear();
  // The model from the failed attempt is in place, but without its configuration both files are
  // fetched once more.
  ASSERT_TRUE(install_piper_voice(base(), "en_GB-alba-medium", sources()));
  EXPECT_TRUE(read_piper_status(base()).voices[3].installed);
}

TEST_F(PiperInstall, AFailedEngineDownloadTouchesNoVoiceFile) {
  archive_reply_ = CannedReply{.status = 500};
  auto installed = install_piper_voice(base(), "en_US-ryan-high", sources());
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "The download at " + server_.base_url() +
                                   "/release.tar.gz answered 500 Internal Server Error; the voice catalogue may be out "
                                   "of date.");
  // The voice install returns as soon as the engine fails, before it asks for a model or makes the
  // voices folder.
  EXPECT_EQ(targets(), std::vector<std::string>{"/release.tar.gz"});
  EXPECT_FALSE(fs::exists(piper_voices_folder(base())));
}

}  // namespace
}  // namespace speech

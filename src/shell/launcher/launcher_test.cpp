// Opening web addresses: the checks and their sentences, and the launcher
// process itself (one argument, no shell, quiet streams, no inherited
// descriptors or signal settings, reaped).
#include "shell/launcher/launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <set>
#include "base/outcome.h"
#include "testing/recording_launcher.h"
#include "testing/waiting.h"

namespace shell {
namespace {

using testing_support::RecordingLauncher;

// The refusal sentences are compared whole, so a single changed word in the address checks fails
// these tests.
constexpr const char* kUnusable = "That link is not a usable address.";
constexpr const char* kBadCharacters = "That link has characters a web address cannot contain.";
constexpr const char* kNotWeb = "Only web links can be opened from the app.";

// Folds both outcomes into one string, so a case needs one comparison: "null" for success, which
// no refusal sentence equals, otherwise the error text.
std::string outcome(std::string_view address) {
  auto checked = open_external(address);
  return checked ? std::string("null") : checked.error();
}

// Success once the process is gone from the process table (reaped, not a zombie).
::testing::AssertionResult reaped(pid_t pid) {
  // A zombie keeps its /proc entry until its parent waits for it, so a vanished entry proves the
  // wait and not just the exit.
  const auto entry = std::filesystem::path("/proc") / std::to_string(pid);
  // Polled, because the wait runs on a detached thread of start_launcher that nothing here can
  // join.
  return testing_support::eventually("launcher " + std::to_string(pid) + " to be reaped",
                                     [&] { return !std::filesystem::exists(entry); });
}

TEST(OpenExternal, ChecksAnswerTheirSentenceAndStartNothing) {
  RecordingLauncher launcher;
  const std::string prefix = "https://example.com/";
  const struct {
    // A std::string, because one case carries a NUL: its length of 21 is the 20 bytes of the
    // prefix and the NUL, which a plain literal would lose.
    std::string address;
    const char* answer;
  } cases[] = {
      {"", kUnusable},
      {prefix + std::string(2049 - prefix.size(), 'a'), kUnusable},
      // 700 characters of three bytes each are 2100 bytes.
      {[] {
         // With the scheme this makes 708 characters but 2108 bytes, so a limit of 2048 counted in
         // characters would let it through.
         std::string s = "https://";
         for (int i = 0; i < 700; ++i) s += "\xE2\x82\xAC";
         return s;
       }(),
       kUnusable},
      // Length is tested first: an over-long address with spaces is unusable.
      {prefix + std::string(2100, ' '), kUnusable},
      {"https://example.com/a b", kBadCharacters},
      {" https://example.com/", kBadCharacters},
      {"https://example.com/ ", kBadCharacters},
      {"https://example.com/\t", kBadCharacters},
      {"https://example.com/\nx", kBadCharacters},
      {std::string("https://example.com/\0", 21), kBadCharacters},
      {"https://example.com/\x7F", kBadCharacters},
      {"https://example.com/\xC2\x85", kBadCharacters},      // U+0085
      {"https://example.com/\xC2\x9F", kBadCharacters},      // U+009F
      {"https://example.com/\xC2\xA0", kBadCharacters},      // U+00A0
      {"https://example.com/\xE1\x9A\x80", kBadCharacters},  // U+1680
      {"https://example.com/\xE2\x80\x8A", kBadCharacters},  // U+200A
      {"https://example.com/\xE2\x80\xA8", kBadCharacters},  // U+2028
      {"https://example.com/\xE2\x80\xAF", kBadCharacters},  // U+202F
      {"https://example.com/\xE3\x80\x80", kBadCharacters},  // U+3000
      // Characters are tested before the scheme.
      {"ftp://a b", kBadCharacters},
      {"http:/example.com", kNotWeb},
      {"https:/", kNotWeb},
      {"ftp://example.com/", kNotWeb},
      {"mailto:someone@example.com", kNotWeb},
      {"file:///etc/passwd", kNotWeb},
      {"javascript:alert(1)", kNotWeb},
      {"example.com", kNotWeb},
      {"//example.com", kNotWeb},
      {"httpx://example.com", kNotWeb},
      // Only ASCII capitals fold: a dotless-i look-alike is no scheme.
      {"https\xC4\xB1://example.com", kNotWeb},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(c.address), c.answer) << c.address;
  }
  // Holds because open_external returns at the first failed check, before it reaches
  // start_launcher.
  EXPECT_TRUE(launcher.records().empty());
}

TEST(OpenExternal, AcceptedAddressesReachTheLauncherExactlyAsSent) {
  RecordingLauncher launcher;
  const std::string prefix = "https://example.com/";
  const std::vector<std::string> accepted = {
      prefix + std::string(2048 - prefix.size(), 'a'),  // exactly 2048 bytes
      "HTTPS://Example.COM/Path",
      "Http://example.com/",
      "http://",
      "https://b\xC3\xBC"
      "cher.example/\xE6\x97\xA5\xE6\x9C\xAC",
      "https://example.com/?q=%20&x=\"quote\"'single'",
  };
  for (const auto& address : accepted) {
    EXPECT_EQ(outcome(address), "null") << address;
  }
  const auto records = launcher.wait_for(accepted.size());
  ASSERT_EQ(records.size(), accepted.size());
  // The launchers run side by side and may record in another order than they were started. A
  // multiset ignores the order but still notices a lost or doubled address.
  std::multiset<std::string> received;
  for (const auto& record : records) {
    ASSERT_EQ(record.arguments.size(), 1u);
    received.insert(record.arguments[0]);
  }
  EXPECT_EQ(received, std::multiset<std::string>(accepted.begin(), accepted.end()));
}

TEST(Launcher, GetsTheAddressAsOneArgumentWithNoShellInBetween) {
  RecordingLauncher launcher;
  // Comes into being only if a shell expands the address. ${IFS} gives a shell its separator,
  // since the checks would refuse a plain space.
  const auto witness = launcher.folder() / "shell-ran";
  // Passes every check; a shell would run the substitution and the command.
  const std::string address = "https://example.com/$(touch${IFS}" + witness.string() + ");touch${IFS}" +
                              witness.string() + "&`touch${IFS}" + witness.string() + "`|*";
  ASSERT_EQ(outcome(address), "null");
  const auto records = launcher.wait_for(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].arguments, std::vector<std::string>{address});
  // Looked for only after the launcher's record has come; earlier, a missing file would prove
  // nothing.
  EXPECT_FALSE(std::filesystem::exists(witness));
}

TEST(Launcher, StartsWithQuietStreamsNoInheritedDescriptorsAndDefaultSignals) {
  RecordingLauncher launcher;
  // A descriptor this process leaves inheritable, as a careless library might.
  const auto marker = launcher.folder() / "marker";
  std::ofstream(marker) << "x";
  const int leaked = open(marker.c_str(), O_RDONLY);
  // Descriptors 0 to 2 are replaced by /dev/null in the child, so only one from 3 up puts the
  // closing of the others to the test.
  ASSERT_GE(leaked, 3);

  // The loopback shell blocks SIGINT and SIGTERM and ignores SIGPIPE.
  ov::Outcome<pid_t> started;
  // A child inherits the mask of the thread that spawns it, and a mask belongs to one thread, so a
  // thread of its own leaves the test's mask alone. The SIGPIPE disposition belongs to the whole
  // process and is therefore put back.
  std::thread caller([&] {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    auto previous = signal(SIGPIPE, SIG_IGN);
    started = start_launcher("https://example.com/");
    signal(SIGPIPE, previous);
  });
  // Joined before `started` is read, and before the marker is closed: it has to be open at the
  // moment of the spawn.
  caller.join();
  close(leaked);
  ASSERT_TRUE(started) << started.error();

  const auto records = launcher.wait_for(1);
  ASSERT_EQ(records.size(), 1u);
  const auto& record = records[0];
  EXPECT_EQ(record.pid, *started);
  for (int fd : {0, 1, 2}) {
    ASSERT_TRUE(record.descriptors.contains(fd)) << fd;
    EXPECT_EQ(record.descriptors.at(fd), "/dev/null") << fd;
  }
  for (const auto& [fd, target] : record.descriptors) {
    EXPECT_NE(target, marker.string()) << "descriptor " << fd << " was inherited";
  }
  // Signals count from 1 and mask bits from 0: SIGTERM, 15, is bit 14, or 0x4000.
  const auto bit = [](int signal_number) { return 1ull << (signal_number - 1); };
  EXPECT_EQ(record.signal_masks.at("SigBlk") & (bit(SIGTERM) | bit(SIGINT)), 0u);
  EXPECT_EQ(record.signal_masks.at("SigIgn") & bit(SIGPIPE), 0u);
}

TEST(Launcher, EveryChildIsReaped) {
  RecordingLauncher launcher;
  auto first = start_launcher("https://example.com/1");
  auto second = start_launcher("https://example.com/2");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  // Both records show that the children really ran, so their later absence from /proc means that
  // they ended and were waited for.
  EXPECT_EQ(launcher.wait_for(2).size(), 2u);
  EXPECT_TRUE(reaped(*first));
  EXPECT_TRUE(reaped(*second));
}

TEST(Launcher, AProgramThatCannotStartAnswersTheSystemText) {
  testing_support::TempDir dir;
  const auto missing = dir.path() / "no-such-launcher";
  // The path holds slashes, so posix_spawnp takes it as it stands and does not search PATH.
  setenv(kTestLauncherVariable, missing.c_str(), 1);
  EXPECT_EQ(outcome("https://example.com/"), "The browser could not be opened: No such file or directory");
  // The file now exists but has no execute bit, which turns the error from ENOENT into EACCES.
  std::ofstream(missing) << "#!/bin/sh\n";  // not executable
  EXPECT_EQ(outcome("https://example.com/"), "The browser could not be opened: Permission denied");
  unsetenv(kTestLauncherVariable);
}

TEST(Launcher, WithoutTheTestVariableItIsXdgOpen) {
  unsetenv(kTestLauncherVariable);
  EXPECT_EQ(launcher_program(), "xdg-open");
  // An empty value counts the same as an unset variable.
  setenv(kTestLauncherVariable, "", 1);
  EXPECT_EQ(launcher_program(), "xdg-open");
  unsetenv(kTestLauncherVariable);
}

}  // namespace
}  // namespace shell

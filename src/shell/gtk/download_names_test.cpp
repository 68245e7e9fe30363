// Download names: the suggested name made safe, and a reserved file that
// never replaces one already there.
#include "shell/gtk/download_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "testing/temp_dir.h"

namespace shell {
namespace {

using testing_support::read_file;

// Names of only dots or spaces trim to nothing and fall back to "download", while a path keeps
// what follows its last separator of either kind. The literal with \xFF is split in two because
// the b after it would otherwise be read as a further hex digit.
TEST(DownloadNames, SuggestedNamesAreMadeSafe) {
  // With ".txt" this makes 304 bytes; the extension takes 4 of the 200 allowed, leaving 196 for
  // the stem.
  const std::string long_stem(300, 'a');
  const struct {
    std::string suggested;
    std::string expected;
  } cases[] = {
      {"notes.md", "notes.md"},
      {"Family tree 2024.ged", "Family tree 2024.ged"},
      {"../../etc/passwd", "passwd"},
      {"..\\..\\boot.ini", "boot.ini"},
      {"/absolute/path.txt", "path.txt"},
      {"..", "download"},
      {".", "download"},
      {"", "download"},
      {"   ", "download"},
      {".bashrc", "bashrc"},
      {"  spaced name.txt  ", "spaced name.txt"},
      {"trailing.", "trailing"},
      {"bell\x07name.txt", "bell_name.txt"},
      {"line\nbreak.txt", "line_break.txt"},
      {"a:b*c?d\"e<f>g|h.txt", "a_b_c_d_e_f_g_h.txt"},
      {"caf\xC3\xA9 \xE6\x97\xA5\xE8\xAE\xB0.md", "caf\xC3\xA9 \xE6\x97\xA5\xE8\xAE\xB0.md"},
      {"bad\xFF"
       "byte.txt",
       "bad\xEF\xBF\xBD"
       "byte.txt"},
      {long_stem + ".txt", std::string(196, 'a') + ".txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sanitise_download_name(c.suggested), c.expected) << c.suggested;
  }
  // A long name of three-byte characters is cut between characters.
  std::string wide;
  // These 300 bytes must fit in the 197 that ".md" leaves: 65 characters take 195, so the result
  // has 198 bytes, not 200.
  for (int i = 0; i < 100; ++i) wide += "\xE6\x97\xA5";
  const std::string cut = sanitise_download_name(wide + ".md");
  EXPECT_LE(cut.size(), 200u);
  EXPECT_TRUE(cut.ends_with("\xE6\x97\xA5.md")) << cut;
}

// The plain name and number 1 are taken at the start, so the first call lands on 2; the file it
// creates pushes the second call to 3.
TEST(DownloadNames, ReservingNeverReplacesAFile) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "notes.md") << "old";
  std::ofstream(dir.path() / "notes (1).md") << "older";
  std::ofstream(dir.path() / "README") << "x";

  auto first = reserve_download_file(dir.path(), "notes.md");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->filename(), "notes (2).md");
  auto second = reserve_download_file(dir.path(), "notes.md");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->filename(), "notes (3).md");
  auto plain = reserve_download_file(dir.path(), "README");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->filename(), "README (1)");
  EXPECT_EQ(read_file(dir.path() / "notes.md"), "old");
  EXPECT_EQ(read_file(dir.path() / "notes (1).md"), "older");
  EXPECT_EQ(read_file(*first), "");

  // A link standing where the name is free is not followed.
  std::filesystem::create_symlink(dir.path() / "README", dir.path() / "link.txt");
  // The link itself counts as a taken name, so the search moves on to number 1.
  auto beside_link = reserve_download_file(dir.path(), "link.txt");
  ASSERT_TRUE(beside_link);
  EXPECT_EQ(beside_link->filename(), "link (1).txt");
  EXPECT_EQ(read_file(dir.path() / "README"), "x");

  // A missing folder ends the search at the first try with the system's text for ENOENT.
  EXPECT_EQ(reserve_download_file(dir.path() / "missing", "a.txt").error(), "No such file or directory");
}

}  // namespace
}  // namespace shell

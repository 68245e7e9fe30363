/*
 * Checks how folder names become file-safe path segments and how those segments are joined, cut
 * and matched. The name and matching tests are tables of inputs with expected results and need no
 * database. The path tests store real folder rows and walk them upwards from a given id, including
 * loops and missing parents, which they plant with raw SQL because ordinary inserts can't produce
 * them.
 */
#include "database/folder_paths.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace db {
namespace {

using testing_support::run_sql;

// Covers the order of the steps: replace characters, trim blanks, trim full stops, trim blanks
// again, then cut to 80 characters.
TEST(SanitizeFileName, ReplacesTrimsAndCuts) {
  const std::string letters100(100, 'x');
  const std::string letters79(79, 'y');
  struct Case {
    std::string name;
    std::string expect;
  };
  // "  report?.  " becomes "report-." after replacing and trimming, then "report-". For ". .a. ."
  // the outer stops go and then the blanks, which leaves ".a." since stops are trimmed just once.
  // The NUL case passes its length, as the text would otherwise end at the NUL, and the "\xff"
  // literal is split so that "b" is not read as another hex digit. 79 letters and a blank make 80
  // characters, and the blank is trimmed after the cut.
  const Case cases[] = {
      {"  report?.  ", "report-"},
      {"..", "Untitled"},
      {".", "Untitled"},
      {"", "Untitled"},
      {"   ", "Untitled"},
      {". .", "Untitled"},
      {". .a. .", ".a."},
      {". .. .", "Untitled"},  // never a name that climbs out of its folder
      {". . .", "Untitled"},
      {" .\xc2\xa0.. . ", "Untitled"},
      {"a/b:c", "a-b-c"},
      {"\"*/:<>?\\|", "---------"},
      {"tab\there\nline\r", "tab-here-line-"},
      {std::string("nul\0x", 5), "nul-x"},
      {"del\x7f", "del-"},
      {"c1\xc2\x85\xc2\x9f", "c1--"},                    // C1 controls U+0085 and U+009F
      {"\xc2\xa0\xe3\x80\x80name\xe2\x80\x83", "name"},  // other Unicode spaces are trimmed
      {"Café  déjà vu", "Café  déjà vu"},
      {"...hidden file...", "hidden file"},
      {"a\xff"
       "b",
       "a\xef\xbf\xbd"
       "b"},
      {letters100, std::string(80, 'x')},
      {letters79 + " more letters", letters79},
      {std::string(79, 'z') + ".abc", std::string(79, 'z') + "."},  // the cut does not trim full stops
  };
  for (const auto& c : cases) EXPECT_EQ(sanitize_file_name(c.name), c.expect) << c.name;
}

TEST(SanitizeFileName, CountsCharactersNotBytes) {
  std::string name;
  // Each "é" takes 2 bytes, so 90 of them are 180 bytes: the byte limit is not reached and the cut
  // to 80 comes from the character count.
  for (int i = 0; i < 90; ++i) name += "é";
  std::string expect;
  for (int i = 0; i < 80; ++i) expect += "é";
  EXPECT_EQ(sanitize_file_name(name), expect);
}

// n copies of a text.
std::string times(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(SanitizeFileName, StaysWithin255BytesAndTurnsBidirectionalControlsIntoHyphens) {
  const std::string emoji = "\U0001F600";  // 4 bytes
  struct Case {
    std::string name;
    std::string expect;
  };
  // An emoji takes 4 bytes, so 63 of them fill 252 and a 64th would end at 256. In the second case
  // the limit of 255 falls inside the last emoji, the cut backs up to byte 253, and the blank now
  // at the end is trimmed to leave 252. The Chinese character takes 3 bytes, so 85 copies are
  // exactly 255 bytes and only the character limit applies.
  const Case cases[] = {
      {times(emoji, 80), times(emoji, 63)},                  // 320 bytes, cut to 252
      {times(emoji, 63) + " " + emoji, times(emoji, 63)},    // the cut lands after a blank, which goes
      {"ab" + times(emoji, 70), "ab" + times(emoji, 63)},    // 254 bytes: the next emoji would pass 255
      {"abc" + times(emoji, 70), "abc" + times(emoji, 63)},  // 255 bytes exactly
      {times("\u4e2d", 85), times("\u4e2d", 80)},            // 240 bytes: only the 80 characters cut
      {times("\u00e9", 80), times("\u00e9", 80)},
      {"a\u202Ab\u202Bc\u202Cd\u202De\u202Ef", "a-b-c-d-e-f"},
      {"a\u2066b\u2067c\u2068d\u2069e", "a-b-c-d-e"},
      {"\u202Etxt.exe", "-txt.exe"},
      {"a\u061Cb\u200Ec\u200Fd", "a-b-c-d"},  // the three marks
      {"\u200Fgpj.exe", "-gpj.exe"},
      {"a\u2029b\u2065c\u206Ad\u200De\u061Bf\u061Dg",
       "a\u2029b\u2065c\u206Ad\u200De\u061Bf\u061Dg"},  // neighbours stay
  };
  for (const Case& c : cases) {
    const std::string safe = sanitize_file_name(c.name);
    EXPECT_EQ(safe, c.expect) << c.name;
    EXPECT_LE(safe.size(), 255u) << c.name;
  }
}

TEST(FileNameWithSuffix, CutsTheNameSoThatNameAndSuffixFit255Bytes) {
  const std::string emoji = "\U0001F600";
  struct Case {
    std::string name;
    std::string suffix;
    std::string expect;
  };
  // The name may use 255 bytes less the suffix. " (2).md" takes 7 and leaves 248, which is 62
  // emoji; " (10).md" takes 8 and leaves 247, where 61 emoji (244 bytes) fit. In the last case the
  // cut at 248 backs up to 245, just behind the blank, which is then trimmed.
  const Case cases[] = {
      {"Plan", ".md", "Plan.md"},
      {"Plan", " (2).md", "Plan (2).md"},
      {times(emoji, 63), ".md", times(emoji, 63) + ".md"},            // 255 bytes
      {times(emoji, 63), " (2).md", times(emoji, 62) + " (2).md"},    // 255 bytes
      {times(emoji, 63), " (10).md", times(emoji, 61) + " (10).md"},  // 252 bytes
      {std::string(250, 'x'), " (2).md", std::string(248, 'x') + " (2).md"},
      {times(emoji, 61) + " " + emoji, " (2).md", times(emoji, 61) + " (2).md"},  // no blank before the suffix
  };
  for (const Case& c : cases) {
    const std::string name = file_name_with_suffix(c.name, c.suffix);
    EXPECT_EQ(name, c.expect) << c.name << c.suffix;
    EXPECT_LE(name.size(), 255u);
  }
}

TEST(PathHasSegment, MatchesWholeComponents) {
  struct Case {
    const char* path;
    const char* segment;
    bool expect;
  };
  // A match may span several components but has to start at the path's start or behind a "/", and
  // end at the path's end or before a "/". That is why "ork/b" fails although its end fits, and
  // "Work/" matches "Work". Case and blanks count.
  const Case cases[] = {
      {"Work/Projects/2024", "Projects", true},
      {"Work/Projects/2024", "Proj", false},
      {"Work/Projects/2024", "Work/Projects", true},
      {"Work/Projects/2024", "Projects/2024", true},
      {"Work/Projects/2024", "2024", true},
      {"Work/Projects/2024", "Work", true},
      {"Work", "Work", true},
      {"Work", "work", false},
      {"Work", " Work", false},
      {"Workshop/a", "Work", false},
      {"a/Homework", "Work", false},
      {"a/xWork/b", "Work", false},
      {"a/Work/b", "ork/b", false},
      {"", "Work", false},
      {"Work/", "Work", true},
  };
  for (const auto& c : cases) EXPECT_EQ(path_has_segment(c.path, c.segment), c.expect) << c.path << " | " << c.segment;
}

class FolderPath : public ::testing::Test {
 protected:
  // The parent has to be stored before its child, or the foreign key refuses the insert.
  void add(const std::string& id, const std::string& name, const std::optional<std::string>& parent) {
    ASSERT_TRUE(f->insert_folder(Folder{id, name, parent, std::nullopt, std::nullopt, "2026-01-01T00:00:00+00:00"}));
  }
  std::string path(const std::optional<std::string>& id) {
    auto result = f->locked([&](Connection& conn) { return folder_path(conn, id); });
    EXPECT_TRUE(result) << result.error().text();
    // A real path can't equal this text, because "<" and ">" are replaced in every segment.
    return result.value_or("<error>");
  }
  testing_support::FreshDatabase f;
};

TEST_F(FolderPath, JoinsSanitizedNamesRootFirst) {
  add("b", "B", std::nullopt);
  add("a", "A", "b");
  add("odd", "a/b:c", std::nullopt);
  // Each name is made safe before joining, so ".." becomes "Untitled" and can't point out of its
  // parent.
  add("dots", "..", "odd");
  EXPECT_EQ(path("a"), "B/A");
  EXPECT_EQ(path("b"), "B");
  EXPECT_EQ(path("odd"), "a-b-c");
  EXPECT_EQ(path("dots"), "a-b-c/Untitled");
  EXPECT_EQ(path(std::nullopt), "");
  EXPECT_EQ(path("missing"), "");
}

TEST_F(FolderPath, KeepsTheSixteenNearestLevels) {
  std::optional<std::string> parent;
  // Builds a chain from the root l1 down to l20. The walk starts at l20 and stops after 16 levels
  // at l5, so the four levels nearest the root are missing from the expected path.
  for (int level = 1; level <= 20; ++level) {
    add("l" + std::to_string(level), "L" + std::to_string(level), parent);
    parent = "l" + std::to_string(level);
  }
  std::string expect;
  for (int level = 5; level <= 20; ++level) expect += (level == 5 ? "" : "/") + ("L" + std::to_string(level));
  EXPECT_EQ(path("l20"), expect);
  EXPECT_EQ(path("l16"), "L1/L2/L3/L4/L5/L6/L7/L8/L9/L10/L11/L12/L13/L14/L15/L16");
}

TEST_F(FolderPath, StopsOnALoopAfterSixteenSegments) {
  add("x", "X", std::nullopt);
  add("y", "Y", "x");
  // The loop has to be closed by an update, since x must exist before y can name it as parent. The
  // walk from y collects Y, X, Y, X and so on; the sixteenth segment is X, which comes first once
  // the order is reversed.
  run_sql(*f, "UPDATE folders SET parent_id = 'y' WHERE id = 'x'");
  EXPECT_EQ(path("y"), "X/Y/X/Y/X/Y/X/Y/X/Y/X/Y/X/Y/X/Y");
  add("self", "S", std::nullopt);
  run_sql(*f, "UPDATE folders SET parent_id = id WHERE id = 'self'");
  EXPECT_EQ(path("self"), "S/S/S/S/S/S/S/S/S/S/S/S/S/S/S/S");
}

TEST_F(FolderPath, EndsAtAParentThatNoLongerResolves) {
  // Foreign keys are switched off just long enough to store a folder whose parent does not exist.
  // They are on again before the child is added, which is accepted because its own parent is
  // there.
  run_sql(*f,
          "PRAGMA foreign_keys = OFF;"
          "INSERT INTO folders (id, name, parent_id, created_at) VALUES ('orphan', 'Orphan', 'gone', 't');"
          "PRAGMA foreign_keys = ON;");
  add("kid", "Kid", "orphan");
  EXPECT_EQ(path("kid"), "Orphan/Kid");
}

TEST_F(FolderPath, PassesStorageFailuresOn) {
  // X'41' is a blob literal, and SQLite keeps a blob as it is even in a text column, so reading
  // the name as text fails and the walk hands that error on.
  run_sql(*f, "INSERT INTO folders (id, name, created_at) VALUES ('n', X'41', 't')");
  auto result = f->locked([](Connection& conn) { return folder_path(conn, std::string("n")); });
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "Invalid column type Blob at index: 0, name: name");
}

}  // namespace
}  // namespace db

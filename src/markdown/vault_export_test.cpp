#include "markdown/vault_export.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "database/folder_paths.h"
#include "markdown/note_markdown.h"
#include "testing/fresh_database.h"
#include "testing/sample_vault.h"
#include "testing/sql.h"
#include "text/lower_case.h"

namespace markdown {
namespace {

using testing_support::run_sql;

// The vault export computed the plain way, one note at a time: the live notes
// by lower(title), each read whole with its blocks by position, its folder
// path looked up, its file name made unique, its Markdown rendered.
std::vector<MarkdownExport> plain_export(db::Database& database) {
  std::vector<MarkdownExport> entries;
  std::unordered_set<std::string> used;
  for (const std::string& id :
       testing_support::texts(database, "SELECT id FROM documents WHERE deleted_at IS NULL ORDER BY lower(title)")) {
    const auto note = database.get_document(id);
    const auto blocks = database.load_blocks(id);
    EXPECT_TRUE(note && *note && blocks) << id;
    if (!note || !*note || !blocks) return {};
    const db::Document& document = **note;
    const auto folder =
        database.locked([&](db::Connection& conn) { return db::folder_path(conn, document.folder_id); });
    EXPECT_TRUE(folder) << id;
    const std::string base = db::sanitize_file_name(document.title);
    const auto path_with = [&](std::string_view suffix) {
      const std::string name = db::file_name_with_suffix(base, suffix);
      return folder->empty() ? name : *folder + "/" + name;
    };
    std::string path = path_with(".md");
    for (int counter = 2; used.contains(text::lower_case(path)); ++counter) {
      path = path_with(" (" + std::to_string(counter) + ").md");
    }
    used.insert(text::lower_case(path));
    entries.push_back({id, path, render_note_markdown(document, *blocks, Head::FrontMatter)});
  }
  return entries;
}

// Notes that the generated vaults do not hold: quotes, backslashes, control
// characters and non-ASCII text in titles, properties and blocks,
// every block kind, blocks stored out of position order and at equal
// positions, titles equal but for letter case, a folder that is gone.
void add_awkward_notes(db::Database& database) {
  run_sql(database,
          "INSERT INTO folders (id, name, parent_id, created_at) VALUES "
          "('af', 'A\"wk/ward', NULL, 'x'), ('af2', 'Inner', 'af', 'x'); PRAGMA foreign_keys = OFF; "
          "INSERT INTO folders (id, name, parent_id, created_at) VALUES ('gone-child', 'Child', 'gone', 'x'); "
          "PRAGMA foreign_keys = ON");
  const std::string escapes = std::string("tab\there \"quoted\" back\\slash cr\r\nnul-free \x01\x1f bell\x07 ") +
                              "ünïcödé 漢字 \U0001F4DD </script> \u2028";
  const db::Params notes[] = {
      {"aw-1", "Plan", "af2", R"(["a\"b", "c\\d"])", R"({"k\"ey":"v\"a\\l","n":2.5,"t":true,"x":null})", "[]", nullptr},
      {"aw-2", "plan", "af2", "[]", "{}", R"(["Alias \"one\""])", nullptr},
      {"aw-3", "PLAN", "gone-child", "[]", "{}", "[]", nullptr},
      {"aw-4", escapes, nullptr, "[]", "{\"s\":\"line\\nbreak\"}", "[]", nullptr},
      {"aw-5", "Trashed", nullptr, "[]", "{}", "[]", "2026-01-02T00:00:00+00:00"},
      {"aw-6", "", nullptr, "[]", "[1,2]", "[]", nullptr},
  };
  for (const db::Params& note : notes) {
    run_sql(database,
            "INSERT INTO documents (id, title, content, folder_id, tags, created_at, updated_at, properties, aliases, "
            "deleted_at) VALUES (?1, ?2, '', ?3, ?4, '2026-01-01T00:00:00+00:00', '2026-01-03T00:00:00+00:00', ?5, "
            "?6, ?7)",
            note);
  }
  struct Row {
    const char* note;
    std::string type;
    std::string content;
    std::int64_t position;
    std::string props = "{}";
  };
  const Row blocks[] = {
      {"aw-1", "heading1", escapes, 3},
      {"aw-1", "code", "int x;\n\t\"y\"\\n", 1},
      {"aw-1", "task", "done \"it\"", 2, R"({"completed":true})"},
      {"aw-1", "task", "open", 2, R"({"completed":"true"})"},
      {"aw-1", "table", "ignored", 0, R"({"table":{"columns":["A\"","B|C"],"rows":[["1","x\\y\n"]],"header":true}})"},
      {"aw-1", "table", "ignored", 5, "not json"},
      {"aw-1", "divider", "ignored", 4},
      {"aw-2", "quote", "two\nlines", 1},
      {"aw-2", "callout", "", 0},
      {"aw-2", "numberedList", "one", 2},
      {"aw-2", "numberedList", "two", 2},
      {"aw-4", "bulletList", escapes, 0},
      {"aw-4", "image", "pic.png", 1},
      {"aw-5", "text", "in the trash", 0},
      {"aw-6", "heading3", "last", 9},
      {"aw-6", "heading2", "first", -4},
  };
  int n = 0;
  for (const Row& b : blocks) {
    run_sql(database,
            "INSERT INTO blocks (id, document_id, block_type, content, position, props) VALUES (?1, ?2, ?3, ?4, ?5, "
            "?6)",
            {"awb-" + std::to_string(n++), std::string_view(b.note), b.type, b.content, b.position, b.props});
  }
  // A block added to the first note after the others, stored last but read
  // among its note's first.
  run_sql(database,
          "INSERT INTO blocks (id, document_id, block_type, content, position) VALUES ('awb-late', 'aw-1', 'text', "
          "'late', 0)");
}

TEST(VaultExport, MatchesThePlainExportOfAVariedVault) {
  testing_support::FreshDatabase database;
  ASSERT_TRUE(testing_support::write_sample_vault(
      *database,
      {.notes = 600, .block_text_bytes = 3000, .seed = 7, .shape = testing_support::VaultShape::linked_notes}));
  ASSERT_TRUE(testing_support::write_sample_vault(
      *database,
      {.notes = 300, .block_text_bytes = 2000, .seed = 8, .shape = testing_support::VaultShape::search_mix}));
  add_awkward_notes(*database);

  const std::vector<MarkdownExport> plain = plain_export(*database);
  ASSERT_GT(plain.size(), 850u);
  const auto entries = export_notes_markdown(*database);
  ASSERT_TRUE(entries) << entries.error().text();
  ASSERT_EQ(entries->size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ((*entries)[i], plain[i]) << "entry " << i;
}

TEST(VaultExport, AnEmptyVaultIsAnEmptyList) {
  testing_support::FreshDatabase database;
  run_sql(*database,
          "INSERT INTO documents (id, title, created_at, updated_at, deleted_at) VALUES ('t', 'T', 'x', 'x', 'x');"
          "INSERT INTO blocks (id, document_id, block_type, content, position) VALUES ('b', 't', 'text', 'gone', 0)");
  const auto entries = export_notes_markdown(*database);
  ASSERT_TRUE(entries);
  EXPECT_TRUE(entries->empty());
}

TEST(VaultExport, ABlockThatIsNotTextEndsTheExportWithNoList) {
  testing_support::FreshDatabase database;
  run_sql(*database,
          "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('n', 'N', 'x', 'x');"
          "INSERT INTO blocks (id, document_id, block_type, content, position) VALUES ('b', 'n', 'text', x'ff', 0)");
  const auto entries = export_notes_markdown(*database);
  ASSERT_FALSE(entries);
  EXPECT_TRUE(entries.error().text().starts_with("Invalid column type Blob")) << entries.error().text();
}

TEST(VaultExport, OfNotesThatCannotBeReadTheFirstInTitleOrderEndsTheExport) {
  testing_support::FreshDatabase database;
  // Stored first but last by title, with its tags unreadable; then one whose
  // creation time is unreadable, first by title.
  run_sql(*database,
          "INSERT INTO documents (id, title, tags, created_at, updated_at) VALUES ('z', 'Zebra', x'5b5d', 'x', 'x');"
          "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('a', 'apple', x'78', 'x');"
          "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('m', 'Mango', 'x', 'x')");
  const auto entries = export_notes_markdown(*database);
  ASSERT_FALSE(entries);
  EXPECT_EQ(entries.error().text(), "Invalid column type Blob at index: 5, name: created_at");
}

// A vault's blocks and how its export ends: with `error`, or well when empty.
struct FailureCase {
  const char* what;
  const char* blocks;  // the rows of the blocks table
  const char* error;
};

// Each case on a fresh database holding `notes` (SQL) and the case's blocks.
void expect_failures(std::string_view notes, std::span<const FailureCase> cases) {
  for (const FailureCase& c : cases) {
    testing_support::FreshDatabase database;
    run_sql(*database, std::string(notes) +
                           "INSERT INTO blocks (id, document_id, block_type, content, position, props) VALUES " +
                           c.blocks);
    const auto entries = export_notes_markdown(*database);
    EXPECT_EQ(entries ? std::string() : entries.error().text(), c.error) << c.what;
  }
}

// Blocks that cannot be read, in notes stored in another order than their
// titles': the export fails on the first such block of the first such note by
// title, and on a row's first failing column in the order of its columns.
TEST(VaultExport, OfBlocksThatCannotBeReadTheFirstByTitleThenByStoredOrderEndsTheExport) {
  // Notes 'z' (Zebra, stored first), 'a' (apple) and 't' (trashed).
  constexpr std::string_view kNotes =
      "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('z', 'Zebra', 'x', 'x'), "
      "('a', 'apple', 'x', 'x');"
      "INSERT INTO documents (id, title, created_at, updated_at, deleted_at) VALUES ('t', 'T', 'x', 'x', 'x');";
  constexpr const char* kNotUtf8 =
      "Conversion error from type Text at index: 3, invalid utf-8 sequence of 1 bytes from index 0";
  const FailureCase cases[] = {
      {"the note first by title fails though stored later",
       "('b1', 'z', 'text', x'01', 0, '{}'), ('b2', 'a', 'text', 'ok', 'one', '{}')",
       "Invalid column type Text at index: 4, name: position"},
      {"a content that is not UTF-8 before a position of the same row",
       "('b1', 'a', 'text', CAST(x'ff' AS TEXT), 'one', '{}')", kNotUtf8},
      {"a content that is not UTF-8 before a later block of the note",
       "('b1', 'a', 'text', CAST(x'ff' AS TEXT), 0, '{}'), ('b2', 'a', 'text', 'ok', 'one', '{}')", kNotUtf8},
      {"a position before a later block of the note",
       "('b1', 'a', 'text', 'ok', 'one', '{}'), ('b2', 'a', 'text', CAST(x'ff' AS TEXT), 0, '{}')",
       "Invalid column type Text at index: 4, name: position"},
      {"a position before the props of the same row", "('b1', 'a', 'task', 'do', 'one', x'7b7d')",
       "Invalid column type Text at index: 4, name: position"},
      {"props of a task that are not text",
       "('b1', 'a', 'task', 'do', 0, x'7b7d'), ('b2', 'a', 'text', CAST(x'ff' AS TEXT), 1, '{}')",
       "Invalid column type Blob at index: 6, name: props"},
      {"props that are not text fail whatever the block's type",
       "('b1', 'a', 'text', 'ok', 0, x'7b7d'), ('b2', 'z', 'table', 'x', 0, '{}')",
       "Invalid column type Blob at index: 6, name: props"},
      {"a trashed note's blocks are not read",
       "('b1', 't', 'text', x'01', 'one', x'00'), ('b2', 'a', 'text', 'ok', 0, '{}')", ""},
  };
  expect_failures(kNotes, cases);
}

// One block with one column that cannot be read: the vault export fails with
// the error of the note's own export, which reads the blocks by the query of
// a note's blocks, naming the column and its index there.
TEST(VaultExport, AnUnreadableBlockColumnFailsAsTheNotesOwnExportDoes) {
  struct Case {
    const char* column;
    const char* row;  // the values of (id, document_id, block_type, content, position, parent_id, props)
    const char* error;
  };
  const Case cases[] = {
      {"id", "(x'62', 'n', 'text', 'ok', 0, NULL, '{}')", "Invalid column type Blob at index: 0, name: id"},
      {"block_type", "('b', 'n', x'74', 'ok', 0, NULL, '{}')",
       "Invalid column type Blob at index: 2, name: block_type"},
      {"content", "('b', 'n', 'text', CAST(x'ff' AS TEXT), 0, NULL, '{}')",
       "Conversion error from type Text at index: 3, invalid utf-8 sequence of 1 bytes from index 0"},
      {"position", "('b', 'n', 'text', 'ok', 'first', NULL, '{}')",
       "Invalid column type Text at index: 4, name: position"},
      {"parent_id", "('b', 'n', 'text', 'ok', 0, x'70', '{}')",
       "Invalid column type Blob at index: 5, name: parent_id"},
      {"props", "('b', 'n', 'text', 'ok', 0, NULL, x'7b7d')", "Invalid column type Blob at index: 6, name: props"},
  };
  for (const Case& c : cases) {
    testing_support::FreshDatabase database;
    // Foreign keys off for the row of a parent that is not text, which names no block.
    run_sql(*database, std::string("PRAGMA foreign_keys = OFF;"
                                   "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('n', 'N', 'x', "
                                   "'x');"
                                   "INSERT INTO blocks (id, document_id, block_type, content, position, parent_id, "
                                   "props) VALUES ") +
                           c.row + ";PRAGMA foreign_keys = ON");
    const auto entries = export_notes_markdown(*database);
    EXPECT_EQ(entries ? std::string() : entries.error().text(), c.error) << c.column;
    const auto alone = database->load_blocks("n");
    EXPECT_EQ(alone ? std::string() : alone.error().text(), c.error) << c.column;
  }
}

// A folder whose path cannot be made fails the export at the turn of the
// first note in it by title, after the notes before it and their blocks.
TEST(VaultExport, AFolderWithoutAPathEndsTheExportAtItsFirstNoteByTitle) {
  // Notes 'z' (Zebra, stored first), 'm' (Mango, in the folder) and 'a' (apple).
  constexpr std::string_view kNotes =
      "INSERT INTO folders (id, name, created_at) VALUES ('f', x'00', 'x');"
      "INSERT INTO documents (id, title, folder_id, created_at, updated_at) VALUES ('z', 'Zebra', NULL, 'x', 'x'), "
      "('m', 'Mango', 'f', 'x', 'x'), ('a', 'apple', NULL, 'x', 'x');";
  const FailureCase cases[] = {
      {"a block of an earlier note fails first",
       "('b1', 'z', 'text', 'ok', 0, '{}'), ('b2', 'a', 'text', 'ok', 'one', '{}')",
       "Invalid column type Text at index: 4, name: position"},
      {"a block of the folder's note fails before the folder",
       "('b1', 'z', 'text', 'ok', 'one', '{}'), ('b2', 'm', 'text', 'ok', 'one', '{}'), ('b3', 'a', 'text', 'ok', 0, "
       "'{}')",
       "Invalid column type Text at index: 4, name: position"},
      {"the folder fails before later notes",
       "('b1', 'z', 'text', 'ok', 'one', '{}'), ('b2', 'a', 'text', 'ok', 0, '{}')",
       "Invalid column type Blob at index: 0, name: name"},
  };
  expect_failures(kNotes, cases);
}

}  // namespace
}  // namespace markdown

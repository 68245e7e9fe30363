/*
 * Drives the Markdown import and export commands through the command fixture and compares what
 * they answer and store with exact text. For the export tests, helpers put notes, folders and
 * blocks straight into the database; the import tests send JSON arguments and read the stored
 * blocks back. Stored and expected blocks are both turned into "type|content|props" strings, so a
 * whole note compares as one list. The round-trip tests join the two directions and pin down what
 * changes on the way.
 */
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "database/links.h"
#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "testing/failing_writes.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::count;
using testing_support::run_sql;

// One block, either stored as input or expected from an import. Expected props are compared as
// text, so they must be spelled as json::to_text writes them: keys sorted, no blanks. The default
// "{}" is what a block without properties reads back as.
struct Typed {
  std::string type;
  std::string content;
  std::string props = "{}";
};

class MarkdownCommands : public CommandTest {
 protected:
  // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; after a
  // failed insert the test therefore runs on.
  db::Document& stored(db::Document& d) {
    EXPECT_TRUE(db().insert_document(d));
    return d;
  }
  // A note "<id>" with the blocks given, each its own position.
  void note(const std::string& id, const std::string& title, const std::vector<Typed>& blocks,
            std::optional<std::string> folder_id = std::nullopt) {
    db::Document d = testing_support::note(id, title);
    // The folder must be stored before the note, because the foreign key on the folder id refuses
    // an unknown one.
    d.folder_id = std::move(folder_id);
    // ASSERT leaves only this helper, not the calling test, which goes on without the note.
    ASSERT_TRUE(db().insert_document(d));
    add_blocks(id, blocks);
  }
  // Block i gets the id "<id>-<i>" and position i, so the fourth block of note "n" is "n-3". A
  // second call for the same note would start at 0 again and repeat those ids.
  void add_blocks(const std::string& id, const std::vector<Typed>& blocks) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      ASSERT_TRUE(db().insert_block(testing_support::block(id + "-" + std::to_string(i), id, blocks[i].content,
                                                           static_cast<std::int32_t>(i), std::nullopt, blocks[i].type,
                                                           testing_support::parsed(blocks[i].props))));
    }
  }
  // The parent is given by id, so tests store the outer folder first and then its children.
  void folder(const std::string& id, const std::string& name, std::optional<std::string> parent = std::nullopt) {
    ASSERT_TRUE(db().insert_folder({id, name, std::move(parent), std::nullopt, std::nullopt, "2026-01-01T00:00:00Z"}));
  }

  // Builds the arguments by hand but lets json::write_string quote each value, so quotes, line
  // breaks and NUL bytes in the Markdown reach the command intact.
  static std::string import_args(std::string_view title, std::string_view markdown,
                                 std::optional<std::string_view> folder_id = std::nullopt) {
    std::string args = R"({"title":)";
    json::write_string(args, title);
    args += R"(,"markdown":)";
    json::write_string(args, markdown);
    // Without a folder the key is left out altogether. An empty string is still sent as a folder
    // id, which is a different case for the command.
    if (folder_id) {
      args += R"(,"folderId":)";
      json::write_string(args, *folder_id);
    }
    return args + "}";
  }
  // The note an import made, or null after a failure.
  json::Value import(std::string_view title, std::string_view markdown) {
    return ok("import_markdown", import_args(title, markdown));
  }
  // A stored note's blocks as "type|content|props", in position order.
  std::vector<std::string> blocks_of(const std::string& id) {
    // Reads through the get_document_blocks command rather than SQL, so the order compared is the
    // one a caller of that command sees.
    std::vector<std::string> out;
    const json::Value blocks = ok("get_document_blocks", id_args("documentId", id));
    for (const json::Value& b : blocks.as_array()) {
      out.push_back(text_of(b, "block_type") + "|" + text_of(b, "content") + "|" + json::to_text(*b.find("props")));
    }
    return out;
  }
  // Gives expected blocks the same form as blocks_of, without parsing props: {"task", "open",
  // "{}"} becomes "task|open|{}".
  static std::vector<std::string> lines(const std::vector<Typed>& blocks) {
    std::vector<std::string> out;
    for (const Typed& b : blocks) out.push_back(b.type + "|" + b.content + "|" + b.props);
    return out;
  }
  // The vault export as path -> markdown.
  std::map<std::string, std::string> vault() {
    // Keyed by path, so the order of the answer is lost and two entries with one path would
    // collapse into one. Tests that care about order read the answer itself.
    std::map<std::string, std::string> files;
    const json::Value entries = ok("export_all_markdown");
    for (const json::Value& entry : entries.as_array()) {
      files[text_of(entry, "path")] = text_of(entry, "markdown");
    }
    return files;
  }
};

// Holds each block form the writer treats differently, paired entry by entry with
// kEveryKindMarkdown. The five tasks differ in their completed value: only a JSON true gives [x],
// while the text "true", the number 1 and a missing value give [ ]. The image entry stands for a
// type with no markup of its own, and its content is written as it is.
const std::vector<Typed> kEveryKind = {
    {"heading1", "One"},
    {"heading2", "Two"},
    {"heading3", "Three"},
    {"bulletList", "point"},
    {"numberedList", "first"},
    {"numberedList", "second"},
    {"numberedList", "third"},
    {"task", "done", R"({"completed":true})"},
    {"task", "open", R"({"completed":false})"},
    {"task", "text true", R"({"completed":"true"})"},
    {"task", "number one", R"({"completed":1})"},
    {"task", "no prop"},
    {"quote", "two\nlines"},
    {"callout", "careful"},
    {"code", "int x;\n  y();", R"({"language":"cpp"})"},
    {"divider", "ignored"},
    {"table", "ignored", R"({"table":{"columns":["A","B|C"],"rows":[["1","x\\y"]],"header":true}})"},
    {"text", "plain"},
    {"image", "pic.png"},
    {"text", ""},
};

// Each block ends with one line break, so the empty text at the end adds the last blank line.
// Numbered items are all written "1.", a quote is marked on its first line only, and the code
// language and divider content are dropped. In table cells a pipe and a backslash each get a
// backslash in front: B|C becomes B\|C.
const std::string kEveryKindMarkdown =
    "# One\n## Two\n### Three\n- point\n1. first\n1. second\n1. third\n- [x] done\n- [ ] open\n- [ ] text true\n"
    "- [ ] number one\n- [ ] no prop\n> two\nlines\n> careful\n```\nint x;\n  y();\n```\n---\n"
    "| A | B\\|C |\n| --- | --- |\n| 1 | x\\\\y |\nplain\npic.png\n\n";

TEST_F(MarkdownCommands, ExportsOneNoteUnderItsTitleLine) {
  note("n", R"(Say "hi" \ there)", kEveryKind);
  // By the ids add_blocks gives, this puts the "first" numbered item under the "point" bullet.
  run_sql(db(), "UPDATE blocks SET parent_id = 'n-3' WHERE id = 'n-4'");  // a child is written flat
  EXPECT_EQ(ok("export_document_to_markdown", id_args("id", "n")).as_string(),
            "# Say \"hi\" \\ there\n\n" + kEveryKindMarkdown);

  note("bare", "Bare", {});
  // A note in the trash can still be exported by its id, although the vault export leaves it out.
  testing_support::trash(db(), "bare");
  EXPECT_EQ(ok("export_document_to_markdown", id_args("id", "bare")).as_string(), "# Bare\n\n");
  EXPECT_EQ(err("export_document_to_markdown", id_args("id", "nobody")), "Document not found");
  EXPECT_EQ(err("export_document_to_markdown"),
            "invalid args `id` for command `export_document_to_markdown`: command export_document_to_markdown "
            "missing required key id");
  // The blocks table goes first, while the document can still be read, so the error comes from
  // reading blocks. The renames stay in force, so these checks have to come last in the test.
  run_sql(db(), "ALTER TABLE blocks RENAME TO gone");
  EXPECT_EQ(err("export_document_to_markdown", id_args("id", "n")), "Failed to get blocks: no such table: blocks");
  // Both tables are missing now, and the error names documents: the note is looked up before its
  // blocks.
  run_sql(db(), "ALTER TABLE documents RENAME TO gone_documents");
  EXPECT_EQ(err("export_document_to_markdown", id_args("id", "n")), "Failed to get document: no such table: documents");
  EXPECT_EQ(err("export_all_markdown"), "Failed to export the vault: no such table: documents");
}

TEST_F(MarkdownCommands, ExportsTheVaultWithFrontMatter) {
  note("empty", "empty", {});  // stored first, exported second
  db::Document full = testing_support::note("full", R"(A "quoted" \ title)", "2026-02-03T04:05:06Z");
  // Differs from the created time, so that swapping the two front matter lines would show.
  full.updated_at = "2026-03-04T05:06:07Z";
  full.tags = {"work", "two words"};
  full.aliases = {"Alias one", "Other"};
  // The keys are out of order on purpose: they are written sorted. The null, the list and the
  // object (c, d, e) get no line, 100.0 keeps its decimal, and the key k"ey loses its quote and
  // comes out as "key".
  full.properties = testing_support::parsed(
      R"({"b":2.5,"a":"say \"x\" \\ y","c":null,"d":[1],"e":{"k":1},"f":true,"g":1e20,"h":100.0,"i":-7,)"
      R"("k\"ey":1,"z":false})");
  stored(full);
  add_blocks("full", {{"text", "body"}});
  note("gone", "Gone", {{"text", "x"}});
  testing_support::trash(db(), "gone");

  // Read without vault(), because the order and the ids of the entries are checked here.
  const json::Value entries = ok("export_all_markdown");
  ASSERT_EQ(entries.as_array().size(), 2u);  // by lower(title); the trashed note stays out
  EXPECT_EQ(text_of(entries.as_array()[0], "id"), "full");
  EXPECT_EQ(text_of(entries.as_array()[0], "path"), "A -quoted- - title.md");
  // In the title line the quotes are escaped and the backslash stays single, whereas in a property
  // value the backslash is doubled. Tags and aliases are written bare between brackets.
  EXPECT_EQ(text_of(entries.as_array()[0], "markdown"), R"(---
title: "A \"quoted\" \ title"
tags: [work, two words]
aliases: [Alias one, Other]
created: 2026-02-03T04:05:06Z
updated: 2026-03-04T05:06:07Z
"a": "say \"x\" \\ y"
"b": 2.5
"f": true
"g": 1e20
"h": 100.0
"i": -7
"key": 1
"z": false
---

body
)");
  // Empty tags, aliases and properties get no line at all, and a note without blocks ends after
  // the blank line that follows the front matter.
  EXPECT_EQ(text_of(entries.as_array()[1], "markdown"),
            "---\ntitle: \"empty\"\ncreated: 2026-01-01T00:00:00+00:00\nupdated: 2026-01-01T00:00:00+00:00\n---\n\n");

  note("kinds", "Kinds", kEveryKind);
  const std::string markdown = vault().at("Kinds.md");
  // The same block text as in the export of one note, here after front matter instead of a title
  // line.
  EXPECT_TRUE(markdown.ends_with("---\n\n" + kEveryKindMarkdown)) << markdown;

  // Blocks by position, equal positions in the order they were stored.
  note("order", "Order", {});
  // Stored out of position order. Sorting by position gives a (0), b1 and b2 (both 1), c (2); the
  // tie keeps o3 ahead of o4. The first element names the tuple type so that the others can be
  // plain braces.
  for (const auto& [id, content, position] :
       {std::tuple{"o1", "c", 2}, {"o2", "a", 0}, {"o3", "b1", 1}, {"o4", "b2", 1}}) {
    ASSERT_TRUE(db().insert_block(testing_support::block(id, "order", content, position)));
  }
  EXPECT_TRUE(vault().at("Order.md").ends_with("---\n\na\nb1\nb2\nc\n"));
}

TEST_F(MarkdownCommands, ExportPathsFollowFoldersAreFileSafeAndNeverClash) {
  folder("work", "Work");
  // The slash belongs to the name and must not open another level: the folder becomes
  // Projects-2026.
  folder("projects", "Projects/2026", "work");
  folder("clash", "Clash");
  // Nothing usable is left of this name once dots and blanks are taken off, so the folder is
  // exported as Untitled.
  folder("dots", ". .. .");
  folder("lost", "Lost");
  folder("lost-child", "Child", "lost");
  // Foreign keys are off for this one delete so that "lost-child" keeps a parent id with no row
  // behind it. Its path then starts at Child.
  run_sql(db(), "PRAGMA foreign_keys = OFF; DELETE FROM folders WHERE id = 'lost'; PRAGMA foreign_keys = ON");
  // n1 and n2 differ only in case and share a folder, so they would be one file on a file system
  // that ignores case; the second becomes "plan (2)". n3 has the same title but sits in no folder,
  // so it needs no number.
  note("n1", "Plan", {}, "work");
  note("n2", "plan", {}, "work");
  note("n3", "Plan", {}, std::nullopt);
  // The second Plan takes the name "Plan (2)", which n6 then meets as its own title, ignoring
  // case. It gets a number of its own: "plan (2) (2)".
  note("n4", "Plan", {}, "clash");
  note("n5", "Plan", {}, "clash");
  note("n6", "plan (2)", {}, "clash");
  note("n7", "a/b: c?", {}, "projects");
  note("n8", "  ..  ", {}, std::nullopt);
  note("n9", "Escape", {}, "dots");
  note("n10", ". .. .", {}, "dots");
  note("n11", "Orphan", {}, "lost-child");
  // Eighteen folders, each inside the one before, from L0 down to L17, which holds the note.
  std::string deep;
  for (int i = 0; i < 18; ++i) {
    const std::string id = "f" + std::to_string(i);
    folder(id, "L" + std::to_string(i),
           i == 0 ? std::nullopt : std::optional<std::string>("f" + std::to_string(i - 1)));
  }
  note("n12", "Deep", {}, "f17");

  std::set<std::string> paths;
  for (const auto& [path, markdown] : vault()) paths.insert(path);
  // Only the sixteen folders nearest the note are kept in its path, so L0 and L1 fall away and it
  // starts at L2.
  std::string sixteen;
  for (int i = 2; i < 18; ++i) sixteen += "L" + std::to_string(i) + "/";
  // Twelve notes and twelve paths: had two notes shared a path, vault() would have merged them and
  // this set would not match.
  const std::set<std::string> expected = {"Work/Plan.md",
                                          "Work/plan (2).md",
                                          "Plan.md",
                                          "Clash/Plan.md",
                                          "Clash/Plan (2).md",
                                          "Clash/plan (2) (2).md",
                                          "Work/Projects-2026/a-b- c-.md",
                                          "Untitled.md",
                                          "Untitled/Escape.md",
                                          "Untitled/Untitled.md",
                                          "Child/Orphan.md",
                                          sixteen + "Deep.md"};
  EXPECT_EQ(paths, expected);
  for (const std::string& path : paths) {
    EXPECT_FALSE(path.starts_with('/')) << path;
    EXPECT_TRUE(path.ends_with(".md")) << path;
    // Walks the parts between slashes. The bound includes path.size() so that a trailing slash
    // yields an empty last part and fails. At the last part find returns npos, min cuts it to the
    // size, and start moves past the end.
    for (std::size_t start = 0; start <= path.size();) {
      const std::size_t slash = std::min(path.find('/', start), path.size());
      const std::string segment = path.substr(start, slash - start);
      EXPECT_TRUE(segment != "" && segment != "." && segment != "..") << path;
      start = slash + 1;
    }
  }
  // Only the path is changed; the title in the front matter keeps its slash, colon and question
  // mark.
  EXPECT_TRUE(vault().at("Work/Projects-2026/a-b- c-.md").starts_with("---\ntitle: \"a/b: c?\"\n"));
}

TEST_F(MarkdownCommands, ExportedNamesFitLinuxAndShowNoBidirectionalControls) {
  std::string emoji80;
  // U+1F4DD takes four bytes in UTF-8, so the name is 320 bytes long, over the 255 that Linux
  // allows for one name.
  for (int i = 0; i < 80; ++i) emoji80 += "\U0001F4DD";
  // 63 * 4 = 252 bytes, and ".md" fills it up to exactly 255.
  const std::string emoji63 = emoji80.substr(0, 63 * 4);
  // A number costs four more bytes, so one more character goes: 62 * 4 = 248, plus " (2)" and
  // ".md" is 255 again. The cut falls between characters, never inside one.
  const std::string emoji62 = emoji80.substr(0, 62 * 4);
  folder("long", emoji80);
  note("a", emoji80, {}, "long");
  note("b", emoji80, {}, "long");
  note("c", emoji80, {}, "long");
  note("d", "invoice\u202Efdp.exe", {}, std::nullopt);
  // Both isolate controls, the opening and the closing one, become dashes.
  note("e", "\u2067isolated\u2069", {}, std::nullopt);

  std::set<std::string> paths;
  for (const auto& [path, markdown] : vault()) paths.insert(path);
  EXPECT_EQ(paths, (std::set<std::string>{emoji63 + "/" + emoji63 + ".md", emoji63 + "/" + emoji62 + " (2).md",
                                          emoji63 + "/" + emoji62 + " (3).md", "invoice-fdp.exe.md", "-isolated-.md"}));
  for (const std::string& path : paths) {
    for (std::size_t start = 0; start <= path.size();) {
      const std::size_t slash = std::min(path.find('/', start), path.size());
      // Counts bytes, not characters, and for the last part the extension and any number are
      // included.
      EXPECT_LE(slash - start, 255u) << path;
      start = slash + 1;
    }
  }
  // The title inside keeps every character.
  EXPECT_NE(vault().at("invoice-fdp.exe.md").find("invoice\u202Efdp.exe"), std::string::npos);
}

TEST_F(MarkdownCommands, ImportsAwkwardMarkdownAsTypedBlocks) {
  // Keys in sorted order, to match json::to_text. The cell written 2\|3 is stored without its
  // backslash as 2|3.
  const std::string table_props = R"({"table":{"columns":["A","B"],"header":true,"rows":[["1","2|3"]]}})";
  struct Case {
    const char* what;
    std::string title;
    std::string markdown;
    // A blank title is taken from a first heading, which then leaves the blocks. A title equal to
    // that heading, ignoring ASCII case, takes its spelling and also drops it: " HEADING " with "#
    // heading" gives "heading". With neither, the note is "Untitled".
    std::string expect_title;
    // Never empty: a body with nothing in it still gives one empty text block.
    std::vector<Typed> expect;
  };
  // Some near misses and their rules: a list number has at most three digits, so "1234." stays
  // text. "- - -" is read as a bullet before it could be a divider. Headings of four to six signs
  // become heading3 and lose closing signs, so "#### h4 ###" gives "h4". A task needs exactly one
  // blank before its bracket. A pipe line without a delimiter row below it joins the paragraph.
  const Case cases[] = {
      {"nothing", "Empty", "", "Empty", {{"text", ""}}},
      {"only white space and no title", "  ", " \n\t\n", "Untitled", {{"text", ""}}},
      {"a first heading gives a blank title", "", "# Heading #\nbody", "Heading", {{"text", "body"}}},
      {"a title equal but for ASCII case takes the heading's spelling",
       " HEADING ",
       "#  heading\nbody",
       "heading",
       {{"text", "body"}}},
      {"another title keeps the heading",
       "Other",
       "# Heading\nbody",
       "Other",
       {{"heading1", "Heading"}, {"text", "body"}}},
      {"paragraph lines join; an empty line parts them; CR LF and tabs",
       "T",
       "Line one\r\n  line two\r\n\r\n\tindented\tpara \r\n",
       "T",
       {{"text", "Line one line two"}, {"text", "indented\tpara"}}},
      {"tasks, bullets and numbered items",
       "T",
       "- [ ] task\n* [X] done\n+ [] empty mark\n- [y] not a task\n-  [ ] two blanks\n- [ ]\n- \n"
       "1. one\n22) two\n333. three\n1234. four digits\n",
       "T",
       {{"task", "task", R"({"completed":false})"},
        {"task", "done", R"({"completed":true})"},
        {"task", "empty mark", R"({"completed":false})"},
        {"bulletList", "[y] not a task"},
        {"bulletList", "[ ] two blanks"},
        {"task", "", R"({"completed":false})"},
        {"text", "-"},
        {"numberedList", "one"},
        {"numberedList", "two"},
        {"numberedList", "three"},
        {"text", "1234. four digits"}}},
      {"nested and wrongly nested lists come out flat",
       "T",
       "- a\n  - b\n      - c\n1. x\n   - y\n> - quoted item\n> > deeper\n  # not at the start\n",
       "T",
       {{"bulletList", "a"},
        {"bulletList", "b"},
        {"bulletList", "c"},
        {"numberedList", "x"},
        {"bulletList", "y"},
        {"quote", "- quoted item > deeper"},
        {"heading1", "not at the start"}}},
      {"headings, dividers and what only looks like them",
       "T",
       "#tag text\n####### seven\n#### h4 ###\n# ###\n- - -\n***\n___\n--\n",
       "T",
       {{"text", "#tag text ####### seven"},
        {"heading3", "h4"},
        {"text", "# ###"},
        {"bulletList", "- -"},
        {"divider", ""},
        {"divider", ""},
        {"text", "--"}}},
      {"quotes: a bare > keeps the quote, an empty line ends it",
       "T",
       "> q1\n>\n> q2\n\n>q3\nafter",
       "T",
       {{"quote", "q1 q2"}, {"quote", "q3"}, {"text", "after"}}},
      {"code fences keep their lines; an unclosed fence runs to the end",
       "T",
       "```js \nconst a = 1;  \n\n  indented\n```\nafter\n```\n# not a heading\n  code\n\n",
       "T",
       {{"code", "const a = 1;\n\n  indented", R"({"language":"js"})"},
        {"text", "after"},
        {"code", "# not a heading\n  code"}}},
      {"a wrapped list item, task or quote keeps its indented lines; a line at the margin is a paragraph",
       "T",
       "- a bullet whose text\n  wraps onto\n\tthree lines\n1. a numbered item\n   that wraps\n"
       "- [x] a task\n      that wraps\n> a quote\n  that wraps\nA paragraph\n  that wraps\n"
       "- an item\nat the margin\n  and indented\n- after a blank\n\n  not the item's\n",
       "T",
       {{"bulletList", "a bullet whose text wraps onto three lines"},
        {"numberedList", "a numbered item that wraps"},
        {"task", "a task that wraps", R"({"completed":true})"},
        {"quote", "a quote that wraps"},
        {"text", "A paragraph that wraps"},
        {"bulletList", "an item"},
        {"text", "at the margin and indented"},
        {"bulletList", "after a blank"},
        {"text", "not the item's"}}},
      {"tables, and pipes that are no table",
       "T",
       "| A | B |\n|---|:-:|\n| 1 | 2\\|3 |\n4\n| not a table\nplain\n|\n",
       "T",
       {{"table", "| A | B |\n| --- | --- |\n| 1 | 2\\|3 |", table_props}, {"text", "4 | not a table plain |"}}},
  };
  for (const Case& c : cases) {
    // Adds the case name to each failure below, since every case runs through the same lines.
    SCOPED_TRACE(c.what);
    const json::Value note = import(c.title, c.markdown);
    EXPECT_EQ(text_of(note, "title"), c.expect_title);
    // The notes of earlier cases stay in the database, often under the same title, so the blocks
    // are looked up by the id this import returned.
    EXPECT_EQ(blocks_of(text_of(note, "id")), lines(c.expect));
  }
}

TEST_F(MarkdownCommands, ImportReadsAliasesAndPropertiesFromTheFrontMatter) {
  struct Case {
    const char* what;
    std::string markdown;
    // Values take the kind they look like: 007 is the number 7, TRUE is true in either case, and
    // 1e999 is too large for a double and ends as null. Lists, objects and empty values are left
    // out, and of a repeated key the last value counts, so status is "final".
    std::string properties;
    // Collected from each alias line in the order met, with or without brackets or as "-" items.
    // An unclosed bracket, as in "[One, Two", gives none.
    std::vector<std::string> aliases;
    // Closed front matter is cut from the body. Without a closing line it is read for properties
    // and stays in the body too, so "k: v" appears in both. The first three dashes close it, so
    // "----- after" leaves "-- after" as text.
    std::vector<Typed> blocks;
  };
  const Case cases[] = {
      {"values by kind; title, tags, created and updated ignored",
       "---\ntitle: \"Ignored\"\nTags: [a, b]\ncreated: 2020-01-01\nupdated: x\nstatus: draft\ncount: 007\n"
       "neg: -3\nratio: 2.5\nsci: 1e3\nhuge: 1e999\nflag: TRUE\nno: False\nnothing: NULL\n"
       "quoted: \"a \\\\ b \\\"q\\\"\"\nlist: [1, 2]\nobj: {\"k\": 1}\npipe: | x\nempty:\nno colon here\n"
       "\"spaced key\" : v\nstatus: final\n---\n\nBody text",
       R"({"count":7,"flag":true,"huge":null,"neg":-3,"no":false,"quoted":"a \\ b \"q\"","ratio":2.5,)"
       R"("sci":1000.0,"spaced key":"v","status":"final"})",
       {},
       {{"text", "Body text"}}},
      {"aliases in brackets, bare, and as a list, all kept in order",
       "---\naliases: [\"One\", Two]\nAlias: Three, \"Four\"\n"
       "aliases:\n  - \"Five\"\n  -Six\nkey: value\n---\nbody",
       R"({"Alias":"Three, \"Four\"","key":"value"})",
       {"One", "Two", "Three", "Four", "Five", "Six"},
       {{"text", "body"}}},
      {"an alias list the cleaning refuses gives no aliases",
       "---\naliases: [One, Two\n---\n",
       "{}",
       {},
       {{"text", ""}}},
      {"front matter after blank lines is cut but not read",
       "\n\n---\nalias: X\nk: v\n---\n\nbody",
       "{}",
       {},
       {{"text", "body"}}},
      {"front matter that never closes: the first line stays a divider, every key line is read",
       "---\nk: v\nsome text\n# Heading: here",
       R"({"# Heading":"here","k":"v"})",
       {},
       {{"divider", ""}, {"text", "k: v some text"}, {"heading1", "Heading: here"}}},
      {"the closing line is the first that starts with ---; the rest of it opens the body",
       "---\r\nk: 1\r\n----- after\r\n\r\ntext",
       R"({"k":1})",
       {},
       {{"text", "-- after"}, {"text", "text"}}},
      {"front matter that is not the simple form",
       "---\n- just\n- a list\n: no key\nnested:\n  deeper: 1\n---\nx",
       R"({"deeper":1})",
       {},
       {{"text", "x"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The title is given and matches no heading, so "# Heading: here" stays a block instead of
    // becoming the title.
    const json::Value note = import("T", c.markdown);
    EXPECT_EQ(json::to_text(*note.find("properties")), c.properties);
    std::vector<std::string> aliases;
    for (const json::Value& a : note.find("aliases")->as_array()) aliases.push_back(a.as_string());
    EXPECT_EQ(aliases, c.aliases);
    // Holds in every case, also where the front matter has a Tags line: import does not take tags
    // from it.
    EXPECT_EQ(json::to_text(*note.find("tags")), "[]");
    EXPECT_EQ(blocks_of(text_of(note, "id")), lines(c.blocks));
  }
}

// Large and deeply nested input that would expose quadratic work or recursion per level. No time
// is measured; such a change would show as a crash or a test that hardly ends.
TEST_F(MarkdownCommands, ImportSurvivesBadInput) {
  // Each line is a list item and so a block of its own, and the CR must not end up as an extra
  // one.
  std::string many_lines;
  for (int i = 0; i < 50000; ++i) many_lines += "- item " + std::to_string(i) + "\r\n";
  std::string many_paragraph_lines;
  for (int i = 0; i < 50000; ++i) many_paragraph_lines += "word\n";
  std::string many_pipes;
  for (int i = 0; i < 50000; ++i) many_pipes += "| a |\n";
  // No closing line, so the body keeps everything: one divider for the dashes and one paragraph
  // for the key lines, two blocks in all. The keys run from k0 to k99 and each comes 500 times.
  std::string many_keys = "---\n";
  for (int i = 0; i < 50000; ++i) many_keys += "k" + std::to_string(i % 100) + ": v\n";
  std::string many_alias_items = "---\naliases:\n";
  for (int i = 0; i < 50000; ++i) many_alias_items += "- a" + std::to_string(i) + "\n";
  // Closed here, so the body is empty and the import makes its single empty text block.
  many_alias_items += "---\n";
  const std::string ten_mb(10 * 1024 * 1024, 'x');
  const auto repeated = [](std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
  };
  // The indent runs from 0 to 39 blanks and starts over, and each item still becomes one flat
  // block.
  std::string many_nested_items;
  for (std::size_t i = 0; i < 50000; ++i) many_nested_items += std::string(i % 40, ' ') + "- [ ] deeper\n";
  struct Case {
    const char* what;
    std::string markdown;
    // Fences pair up, so 50,000 fence lines make 25,000 empty code blocks. Quote marks nested in
    // one line stay one block.
    std::size_t blocks;
  };
  // The NUL cases pass their length (14 bytes here), because a string built from the bare literal
  // would stop at the NUL.
  const Case cases[] = {
      {"a NUL byte", std::string("be\0fore\n\nafter", 14), 2},
      {"10 MB on one line", ten_mb, 1},
      {"10 MB of quote marks", std::string(10 * 1024 * 1024, '>'), 1},
      {"10 MB of pipes", std::string(10 * 1024 * 1024, '|'), 1},
      {"10 MB of hashes and a blank", std::string(10 * 1024 * 1024, '#') + " x", 1},
      {"10 MB in a code fence", "```\n" + ten_mb, 1},
      {"a 10 MB table row", "| a |\n| - |\n| " + ten_mb + " |", 1},
      {"50,000 list items with CR LF", many_lines, 50000},
      {"50,000 lines of one paragraph", many_paragraph_lines, 1},
      {"50,000 pipe lines that are no table", many_pipes, 1},
      {"50,000 key lines of unterminated front matter", many_keys, 2},
      {"50,000 alias items", many_alias_items, 1},
      {"200,000 backticks on one line", std::string(200000, '`'), 1},
      {"50,000 fence lines", repeated("```\n", 50000), 25000},
      {"quotes nested 100,000 deep", repeated("> ", 100000) + "x", 1},
      {"list items nested 50,000 deep", many_nested_items, 50000},
      {"a front-matter value nested 100,000 deep",
       "---\nk: " + std::string(100000, '[') + "\naliases: " + std::string(100000, '{') + "\n---\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json::Value note = import("Bad", c.markdown);
    // ASSERT stops the test here, because the count below needs the id of a note that was really
    // made.
    ASSERT_EQ(text_of(note, "title"), "Bad");
    // Counted in SQL, so that 50,000 blocks need not be turned into JSON and back.
    EXPECT_EQ(count(db(), "SELECT count(*) FROM blocks WHERE document_id = ?1", {text_of(note, "id")}),
              static_cast<std::int64_t>(c.blocks));
  }
  // The NUL byte has to survive the arguments, the database and the answer, not merely be
  // accepted.
  EXPECT_EQ(blocks_of(text_of(import("NUL", std::string("a\0b", 3)), "id")),
            std::vector<std::string>{"text|" + std::string("a\0b", 3) + "|{}"});
}

TEST_F(MarkdownCommands, ImportStoresTheWholeNoteOrNothing) {
  // The text gives three blocks and the write of the middle one fails, so whatever was written
  // before it has to be undone.
  testing_support::fail_writes(db(), "blocks", "INSERT", "NEW.content = 'second'");
  EXPECT_EQ(err("import_markdown", import_args("T", "first\n\nsecond\n\nthird")),
            "Failed to import markdown: injected failure");
  EXPECT_EQ(err("import_markdown", import_args("T", "text", "no-such-folder")),
            "Failed to import markdown: FOREIGN KEY constraint failed");
  // An empty folder id is not read as "no folder": it is looked up like any other id and refused.
  EXPECT_EQ(err("import_markdown", import_args("T", "text", "")),
            "Failed to import markdown: FOREIGN KEY constraint failed");
  // Checked after all three failures, so neither a note nor a block may be left from any of them.
  EXPECT_EQ(count(db(), "SELECT count(*) FROM documents"), 0);
  EXPECT_EQ(count(db(), "SELECT count(*) FROM blocks"), 0);
  EXPECT_EQ(err("import_markdown", R"({"title":"T"})"),
            "invalid args `markdown` for command `import_markdown`: command import_markdown missing required key "
            "markdown");

  folder("work", "Work");
  // The failing write is still set up but matches only the content "second", so this import goes
  // through.
  const json::Value note = ok("import_markdown", import_args("T", "text", "work"));
  EXPECT_EQ(text_of(note, "folder_id"), "work");
  EXPECT_EQ(text_of(note, "created_at"), text_of(note, "updated_at"));
  // An import does not count as writing activity.
  EXPECT_EQ(count(db(), "SELECT count(*) FROM writing_activity"), 0);
}

TEST_F(MarkdownCommands, ImportLinksTheNewNote) {
  note("target", "Target", {});
  // Target is stored beforehand so that its title can be resolved. Nobody matches no note and
  // leaves no row in links.
  const json::Value note = import("Source", "See [[Target]] and [[Nobody]].");
  EXPECT_EQ(testing_support::texts(db(), "SELECT target_document_id FROM links WHERE source_document_id = ?1",
                                   {text_of(note, "id")}),
            std::vector<std::string>{"target"});
}

// What comes back when a note is exported and imported again: the vault
// export (front matter) imported under the note's title, and the single-note
// export (title line) imported with no title, give the same blocks.
TEST_F(MarkdownCommands, ExportThenImportRoundTrip) {
  const std::string table = R"({"table":{"columns":["A","B"],"header":true,"rows":[["1","2"]]}})";
  struct Case {
    const char* what;
    // What is stored and exported; neither export carries everything, so the result is listed
    // apart.
    std::vector<Typed> blocks;
    // What both ways of importing must give. Code holding a fence line shows how it is read: "a",
    // then the fence ends the block, "b" is text, and the real closing fence opens a new, empty
    // block.
    std::vector<Typed> back;
  };
  // Neighbours can merge, because each block is written on its own line with no blank line
  // between. A callout is written with the same mark as a quote, so q and c come back as one quote
  // "q c", and plain texts join into one paragraph.
  const Case cases[] = {
      {"headings; trailing # signs are lost",
       {{"heading1", "One"}, {"heading2", "Two"}, {"heading3", "Three ##"}},
       {{"heading1", "One"}, {"heading2", "Two"}, {"heading3", "Three"}}},
      {"list items; numbers restart",
       {{"bulletList", "a"}, {"numberedList", "x"}, {"numberedList", "y"}},
       {{"bulletList", "a"}, {"numberedList", "x"}, {"numberedList", "y"}}},
      {"tasks; only a JSON true is checked",
       {{"task", "done", R"({"completed":true})"},
        {"task", "open", R"({"completed":false})"},
        {"task", "text", R"({"completed":"true"})"}},
       {{"task", "done", R"({"completed":true})"},
        {"task", "open", R"({"completed":false})"},
        {"task", "text", R"({"completed":false})"}}},
      {"a quote, then text", {{"quote", "q"}, {"text", "t"}}, {{"quote", "q"}, {"text", "t"}}},
      {"a callout comes back a quote, merged with the quote before it",
       {{"quote", "q"}, {"callout", "c"}},
       {{"quote", "q c"}}},
      {"code keeps its lines but not its language",
       {{"code", "x = 1\n\n  y", R"({"language":"py"})"}},
       {{"code", "x = 1\n\n  y"}}},
      {"code holding a fence line ends there", {{"code", "a\n```\nb"}}, {{"code", "a"}, {"text", "b"}, {"code", ""}}},
      {"a divider loses its content", {{"divider", "x"}}, {{"divider", ""}}},
      {"a table", {{"table", "", table}}, {{"table", "| A | B |\n| --- | --- |\n| 1 | 2 |", table}}},
      {"texts merge and line breaks become blanks",
       {{"text", "a"}, {"text", "b"}, {"text", "line\nbreak"}},
       {{"text", "a b line break"}}},
      {"an empty text vanishes, parting the texts around it",
       {{"text", "a"}, {"text", ""}, {"text", "b"}},
       {{"text", "a"}, {"text", "b"}}},
      {"text that reads as markup becomes that markup",
       {{"text", "- item"}, {"text", "> quoted"}, {"text", "2. second"}, {"text", "---"}},
       {{"bulletList", "item"}, {"quote", "quoted"}, {"numberedList", "second"}, {"divider", ""}}},
      {"a bullet starting [ ] becomes a task",
       {{"bulletList", "[ ] later"}},
       {{"task", "later", R"({"completed":false})"}}},
      {"other types come back as text, or as what they look like",
       {{"image", "pic.png"}, {"embed", "# Big"}},
       {{"text", "pic.png"}, {"heading1", "Big"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the notes of the case before, so that the id "n" is free again and no other "Round
    // trip" note competes for the path read below.
    run_sql(db(), "DELETE FROM blocks; DELETE FROM documents");
    note("n", "Round trip", c.blocks);
    const std::vector<std::string> expected = lines(c.back);

    // The given title equals no heading in the cases, so a first heading such as "One" stays a
    // block.
    const json::Value from_vault = import("Round trip", vault().at("Round trip.md"));
    EXPECT_EQ(text_of(from_vault, "title"), "Round trip");
    EXPECT_EQ(blocks_of(text_of(from_vault, "id")), expected);

    // Exported by id, since the import above has added a second note with this title. With an
    // empty title, the leading "# Round trip" line becomes the title and leaves the blocks.
    const json::Value from_note = import("", ok("export_document_to_markdown", id_args("id", "n")).as_string());
    EXPECT_EQ(text_of(from_note, "title"), "Round trip");
    EXPECT_EQ(blocks_of(text_of(from_note, "id")), expected);
  }
}

TEST_F(MarkdownCommands, ExportThenImportRoundTripOfTheNoteFields) {
  db::Document d = testing_support::note("n", R"(A "q" \ b)");
  d.tags = {"kept"};
  // Aliases are written without quotes, so the comma inside "Two, Three" parts it into two aliases
  // on the way back.
  d.aliases = {"One", "Two, Three"};
  // The null, the list and the object are not exported, and import ignores the Title key. The
  // value of multi is written over two lines, and only the first is read back, with its opening
  // quote. "k:ey" is split at its first colon into the key k and the value ey": 1.
  d.properties = testing_support::parsed(
      R"({"n":7,"f":2.5,"big":1e20,"s":"say \"x\" \\ y","b":false,"nul":null,"list":[1],"obj":{},)"
      R"("multi":"first\nsecond","Title":"dropped","k:ey":1,"aliases":"Extra"})");
  stored(d);
  add_blocks("n", {{"text", "body"}});
  const json::Value back = import(d.title, vault().at("A -q- - b.md"));
  EXPECT_EQ(text_of(back, "title"), d.title);
  EXPECT_EQ(json::to_text(*back.find("tags")), "[]");
  // "Extra" comes from the property named aliases, which import reads as an alias line and also
  // keeps as a property.
  EXPECT_EQ(json::to_text(*back.find("aliases")), R"(["One","Two","Three","Extra"])");
  EXPECT_EQ(json::to_text(*back.find("properties")),
            R"({"aliases":"Extra","b":false,"big":1e20,"f":2.5,"k":"ey\": 1","multi":"\"first","n":7,)"
            R"("s":"say \"x\" \\ y"})");
  // The created line of the front matter is not taken over: the imported note is a new one with
  // its own times and id.
  EXPECT_NE(text_of(back, "created_at"), d.created_at);
  EXPECT_NE(text_of(back, "id"), "n");
  EXPECT_EQ(blocks_of(text_of(back, "id")), std::vector<std::string>{"text|body|{}"});
}

}  // namespace
}  // namespace app

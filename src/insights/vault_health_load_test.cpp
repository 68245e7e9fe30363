// The report read from a real database against its plain computation from
// the definition (each live note's blocks joined in position order, every
// target scanned and resolved with ordered maps, the words counted a
// character at a time, the lists decoded by the JSON reader), on a generated
// vault with trashed notes, notes without blocks or with only empty blocks,
// links to missing, trashed and own titles, aliases, tags, non-ASCII text and
// openers closed in a later block.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/try.h"
#include "insights/vault_health.h"
#include "json/reader.h"
#include "json/writer.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"
#include "text/lower_case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace insights {
namespace {

using testing_support::run_sql;

// A column that does not parse, or parses to something other than an array ("not json", "{}"),
// gives an empty list. One element that is not a string drops the whole list, the strings before
// it included, so "[1]" is empty too.
std::vector<std::string> plain_list(std::string_view text) {
  auto value = json::parse(text);
  std::vector<std::string> list;
  if (!value || !value->is_array()) return list;
  for (const json::Value& element : value->as_array()) {
    if (!element.is_string()) return {};
    list.push_back(element.as_string());
  }
  return list;
}

// The key by which titles and aliases are matched: " plan " and "PLAN" both give "plan", and a
// title of blanks gives the empty key, which callers must rule out where it would count.
std::string key_of(std::string_view s) { return text::lower_case(text::trim(s)); }

// Reads all it needs under the lock, then works on the copies. A note's index in `notes` stands
// for it in the maps and sets below, so the order of the first query decides which note keeps a
// shared key.
VaultHealthReport plain_report(db::Database& database) {
  struct Note {
    HealthNote health;
    std::vector<std::string> tags;
    std::string text;
  };
  std::vector<Note> notes;
  std::vector<std::pair<std::string, std::string>> rows;
  auto read = database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
    OV_CHECK(conn.each_row(
        "SELECT id, title, aliases, tags, updated_at FROM documents WHERE deleted_at IS NULL ORDER BY rowid", {},
        [&](const db::Row& row) -> db::StorageResult<void> {
          // A null list column is read as "[]". The results are dereferenced unchecked, so this
          // function suits a vault whose columns are all valid text.
          notes.push_back({{*row.text(0), *row.text(1), plain_list(row.optional_text(2)->value_or("[]")), *row.text(4)},
                           plain_list(row.optional_text(3)->value_or("[]")),
                           ""});
          return {};
        }));
    for (Note& note : notes) {
      // Equal positions fall back to rowid, the same tie-break the loader uses when it reads
      // blocks again in order.
      OV_CHECK(conn.each_row("SELECT content FROM blocks WHERE document_id = ?1 ORDER BY position, rowid",
                             {note.health.id}, [&](const db::Row& row) -> db::StorageResult<void> {
                               // Empty blocks at the start add no line feed, so "" then "a" gives
                               // "a". That changes no figure, since blanks before the first
                               // character hold neither words nor links. Between later blocks the
                               // line feed matters: a "[" ending one block and a "[" starting the
                               // next do not form an opener.
                               if (!note.text.empty()) note.text += '\n';
                               note.text += *row.text(0);
                               return {};
                             }));
    }
    return conn.each_row("SELECT source_document_id, target_document_id FROM links", {},
                         [&](const db::Row& row) -> db::StorageResult<void> {
                           rows.emplace_back(*row.text(0), *row.text(1));
                           return {};
                         });
  });
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // function has one to return.
  EXPECT_TRUE(read.has_value());

  std::map<std::string, std::size_t> live, titles, aliases;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    live.emplace(notes[i].health.id, i);
    // `emplace` leaves an existing key alone, so the first note read keeps a title held by
    // several. Blank titles enter under the empty key, which no lookup reaches because empty
    // targets are passed over first.
    titles.emplace(key_of(notes[i].health.title), i);
  }
  // A second loop, because an alias gives way to a title of any note, later ones included: the
  // alias "Beta" is left out when some live note is titled "Beta". Merging it into the loop above
  // would let aliases in before all titles are known.
  for (std::size_t i = 0; i < notes.size(); ++i) {
    for (const std::string& alias : notes[i].health.aliases) {
      const std::string key = key_of(alias);
      if (!key.empty() && !titles.contains(key)) aliases.emplace(key, i);
    }
  }
  std::set<std::pair<std::size_t, std::size_t>> pairs;
  // Keyed by the target as written, so "[[Missing]]" and "[[missing]]" in one note are two
  // entries, each with its own count.
  std::map<std::pair<std::size_t, std::string>, std::uint64_t> broken;
  VaultHealthReport report;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const std::string& t = notes[i].text;
    for (std::size_t from = 0;;) {
      const std::size_t open = t.find("[[", from);
      if (open == std::string::npos) break;
      // The first closer after the opener ends the target, whatever lies between: "[[a [[b]]" has
      // the target "a [[b", and "[[Notes [x]]]" has "Notes [x", which is not the title "Notes
      // [x]".
      const std::size_t close = t.find("]]", open + 2);
      // With no closer left, no later opener can be closed either, so the scan of this note ends.
      if (close == std::string::npos) break;
      std::string_view inner = std::string_view(t).substr(open + 2, close - open - 2);
      // `find` answers npos when the mark is absent, and `substr` then keeps the whole. "PLAN#h"
      // becomes "PLAN", while "#h" and "|x" become empty.
      inner = inner.substr(0, inner.find('|'));
      inner = inner.substr(0, inner.find('#'));
      const std::string target(text::trim(inner));
      // Must come before the `continue` below, or an empty target such as "[[ ]]" would be found
      // again without end.
      from = close + 2;
      if (target.empty()) continue;
      // Lower-casing does not fold "ß" into "ss": "[[STRASSE]]" gives "strasse" and misses the
      // title "Straße", whose key is "straße".
      const std::string key = text::lower_case(target);
      auto found = titles.find(key);
      if (found == titles.end()) found = aliases.find(key);
      if (found == aliases.end()) {
        ++broken[{i, target}];
      } else if (found->second != i) {
        // A note that links to itself adds no pair, nor a broken link, so it can still be an
        // orphan.
        pairs.emplace(i, found->second);
      }
    }
    // Starts as true so that a word at the very start of the text counts.
    bool after_white = true;
    for (std::size_t k = 0; k < t.size();) {
      const bool white = text::is_white_space(text::next_scalar(t, k));
      // A word is counted at its first character, where white space or the start comes before it:
      // "a  b" adds 1 at "a" and 1 at "b". `next_scalar` moves `k` on, hence the loop without a
      // step.
      report.stats.words += !white && after_white;
      after_white = white;
    }
  }
  for (const auto& [source, target] : rows) {
    // Rows with a trashed end or with the same note at both ends drop out. A row that repeats a
    // link found in the text changes nothing, as `pairs` is a set.
    if (live.contains(source) && live.contains(target) && source != target) pairs.emplace(live[source], live[target]);
  }
  std::set<std::size_t> linked;
  // Either end of a link is enough: a note that links out but is linked by none is no orphan.
  for (const auto& [s, t] : pairs) linked.insert({s, t});
  for (const auto& [key, occurrences] : broken) {
    report.broken.push_back({notes[key.first].health.id, notes[key.first].health.title, key.second, occurrences});
  }
  std::set<std::string> tags;
  std::map<std::string, std::vector<HealthNote>> groups;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (!linked.contains(i)) report.orphans.push_back(notes[i].health);
    // A note without blocks has an empty text and lands here together with notes whose blocks hold
    // nothing but white space.
    if (text::trim(notes[i].text).empty()) report.empty.push_back(notes[i].health);
    for (const std::string& tag : notes[i].tags) {
      std::string_view name = text::trim(tag);
      while (name.starts_with('#')) name.remove_prefix(1);
      // The name is not trimmed again once its "#" marks are gone: "#Work" and " work " share the
      // key "work", but "# work" keeps its space and counts as another tag.
      if (!name.empty()) tags.insert(text::lower_case(name));
    }
    // Notes with blank titles form no group, however many there are.
    if (const std::string key = key_of(notes[i].health.title); !key.empty()) groups[key].push_back(notes[i].health);
  }
  for (auto& [key, members] : groups) {
    if (members.size() < 2) continue;
    // Ids compare as strings, so "note-10" comes before "note-9". The front member after this sort
    // lends the group its title, so the sort must come first.
    std::ranges::sort(members, {}, &HealthNote::id);
    report.duplicates.push_back({members.front().title, members});
  }
  // The map is in order of trimmed keys, but the report is ordered by the stored title with its
  // blanks: a group titled " plan " comes before "Alpha", though "plan" follows "alpha".
  std::ranges::sort(report.duplicates, {}, [](const DuplicateTitleGroup& g) { return text::lower_case(g.title); });
  report.stats.notes = notes.size();
  report.stats.links = pairs.size();
  // Counts entries, not occurrences: one note with "[[Missing]]" three times adds 1. Likewise
  // `duplicates` counts groups, not the notes in them.
  report.stats.broken_links = report.broken.size();
  report.stats.orphans = report.orphans.size();
  report.stats.empty = report.empty.size();
  report.stats.duplicates = report.duplicates.size();
  report.stats.tags = tags.size();
  return report;
}

// The broken list in one full order: entries equal in the report's own keys
// may come in any order.
std::string text_of(VaultHealthReport report) {
  // No two entries share both source id and target, so these four keys leave no ties. The other
  // lists are left as they come, so their order is part of what is compared.
  std::ranges::sort(report.broken, [](const BrokenLink& a, const BrokenLink& b) {
    return std::tuple(text::lower_case(a.target), text::lower_case(a.source_title), a.source_id, a.target) <
           std::tuple(text::lower_case(b.target), text::lower_case(b.source_title), b.source_id, b.target);
  });
  std::string out;
  write_json(out, report);
  return out;
}

// Builds a random vault, then compares the loader's report with `plain_report` as JSON text, so
// that every written field takes part.
TEST(VaultHealthLoad, MatchesThePlainComputationOnAVariedVault) {
  // Several titles share a key ("Plan", " plan ", "PLAN"), which makes groups of duplicates and
  // leaves the order of reading to decide where "[[Plan]]" leads.
  const std::vector<std::string> titles = {"Plan",   " plan ", "PLAN",      "Ünïcode Σ", "ünïcode σ",
                                           "Straße", "",       "  ",        "Alpha",     "Beta",
                                           "Gamma",  "Delta",  "Notes [x]", "日本語",    "Trash me"};
  const std::vector<std::string> aliases = {"[]",       "[\"Beta\"]",    "[\"Side\", \" side \"]",
                                            "[\"\"]",   "[\"Ünïcode\"]", "[\"al\\u00efas\"]",
                                            "not json", "[1]",           "[\"Omega\",\"alpha\"]"};
  const std::vector<std::string> tags = {"[]",
                                         "[\"#Work\"]",
                                         "[\" work \",\"WORK\"]",
                                         "[\"# work\"]",
                                         "[\"##x\",\"X\"]",
                                         "[\"\"]",
                                         "[\"Ärger\",\"ärger\"]",
                                         "{}",
                                         "[\"a\", \"b\"]"};
  // Pieces are joined with nothing between them, so "[" twice makes an opener, and a lone "[[" may
  // be closed by a "]]" in a later block. That last case sends a note through the loader's second,
  // ordered reading.
  const std::vector<std::string> pieces = {"word",
                                           " ",
                                           "\n",
                                           "\u00a0",
                                           "\u3000",
                                           "\u2003",
                                           "naïve",
                                           "日本",
                                           "[[Plan]]",
                                           "[[plan|x]]",
                                           "[[PLAN#h]]",
                                           "[[#h]]",
                                           "[[|x]]",
                                           "[[ ]]",
                                           "[[Missing]]",
                                           "[[missing]]",
                                           "[[Trash me]]",
                                           "[[Side]]",
                                           "[[Omega]]",
                                           "[[ünïcode σ]]",
                                           "[[STRASSE]]",
                                           "[[Straße]]",
                                           "[[Notes [x]]]",
                                           "[[Beta]]",
                                           "[[",
                                           "]]",
                                           "[",
                                           "]",
                                           "[[a [[b]]",
                                           "\t",
                                           "\u2028"};
  // The standard fixes this engine's sequence, and draws are reduced with % instead of a
  // distribution, so each run builds the same vault. Adding or moving a draw changes everything
  // after it, and with it the counts checked at the end.
  std::mt19937 random(3);
  testing_support::FreshDatabase f;
  std::vector<std::string> ids;
  for (int i = 0; i < 300; ++i) {
    // 7919 and 1000 share no factor, so the 300 ids are distinct, and they come out of order (0,
    // 919, 838, ...): table order and id order differ.
    const std::string id = ov::format("note-{}", (i * 7919) % 1000);
    ids.push_back(id);
    const bool trashed = random() % 10 == 0;
    run_sql(*f.db,
            "INSERT INTO documents (id, title, tags, created_at, updated_at, deleted_at, aliases) "
            "VALUES (?1, ?2, ?3, 't', ?4, ?5, ?6)",
            {id, titles[random() % titles.size()], tags[random() % tags.size()], ov::format("u{}", i),
             trashed ? db::Param(std::string_view("gone")) : db::Param(nullptr), aliases[random() % aliases.size()]});
    // No blocks, only empty or blank blocks, or blocks of text (any type),
    // inserted out of position order now and then.
    const int kind = static_cast<int>(random() % 6);
    const int blocks = kind == 0 ? 0 : static_cast<int>(random() % 6) + 1;
    std::vector<int> positions;
    for (int k = 0; k < blocks; ++k) positions.push_back(k);
    // Reversed, the last position is inserted first, so a reading in table order meets the blocks
    // in the wrong order.
    if (random() % 3 == 0) std::ranges::reverse(positions);
    for (const int position : positions) {
      std::string content;
      if (kind == 1) {
        content = random() % 2 ? "" : " \n\u00a0";
      } else {
        const std::size_t count = random() % 12;
        for (std::size_t k = 0; k < count; ++k) content += pieces[random() % pieces.size()];
      }
      const char* types[] = {"text", "heading1", "code", "divider", "quote", "table"};
      run_sql(*f.db,
              "INSERT INTO blocks (id, document_id, block_type, content, position, props) VALUES (?1, ?2, ?3, ?4, ?5, "
              "'{}')",
              {ov::format("{}-b{}", id, position), id, types[random() % 6], content, std::int64_t{position}});
    }
  }
  // Both ends are drawn from all ids, so some rows touch trashed notes, repeat a pair or link a
  // note to itself.
  for (int k = 0; k < 400; ++k) {
    run_sql(*f.db,
            "INSERT INTO links (id, source_document_id, target_document_id, created_at) VALUES (?1, ?2, ?3, 't')",
            {ov::format("link-{}", k), ids[random() % ids.size()], ids[random() % ids.size()]});
  }

  auto report = load_vault_health(*f.db);
  ASSERT_TRUE(report.has_value());
  const VaultHealthReport plain = plain_report(*f.db);
  // Lower bounds on the plain report, so that two nearly empty reports cannot pass as a match.
  EXPECT_GT(plain.broken.size(), 10u);
  EXPECT_GT(plain.stats.links, 100u);
  EXPECT_GT(plain.empty.size(), 10u);
  EXPECT_GT(plain.duplicates.size(), 3u);
  EXPECT_EQ(text_of(*report), text_of(plain));
}

// A block that the store refuses, for bytes that are not UTF-8 or for a type
// that is not text, fails the report with the store's own error for the first
// such block in table order, wherever the blocks lie among many.
TEST(VaultHealthLoad, FailsWithTheFirstRefusedBlockInTableOrder) {
  struct Case {
    int not_utf8 = 0;  // the block refused for its bytes, or none
    int blob = 0;      // the block refused for its type, or none
  };
  // Block numbers start at 1, and 0 matches no row in the updates below. The mixed cases put each
  // kind of refusal first once, both far apart and in neighbouring blocks.
  const Case cases[] = {{}, {2500, 0}, {0, 2500}, {1500, 2800}, {2800, 1500}, {1, 2}, {2, 1}};
  constexpr int kBlocks = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(ov::format("bytes refused at {}, type at {}", c.not_utf8, c.blob));
    testing_support::FreshDatabase f;
    run_sql(*f.db, "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('n', 'N', 't', 'u')");
    // Blocks of 500 words, 2,500 bytes each.
    run_sql(*f.db,
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?1) "
            "INSERT INTO blocks (id, document_id, block_type, content, position) "
            "SELECT 'b' || i, 'n', 'text', replace(hex(zeroblob(250)), '0', 'word '), i FROM k",
            {std::int64_t{kBlocks}});
    // The cast keeps the bytes and makes the value text, so its type passes and its encoding
    // fails: c3 needs a continuation byte after it and 28 is not one.
    run_sql(*f.db, "UPDATE blocks SET content = CAST(x'776fc328' AS TEXT) WHERE id = 'b' || ?1",
            {std::int64_t{c.not_utf8}});
    // Without a cast the value stays a blob, which is refused for its type before its bytes
    // matter.
    run_sql(*f.db, "UPDATE blocks SET content = x'00ff' WHERE id = 'b' || ?1", {std::int64_t{c.blob}});
    // A trashed note's blocks are passed over, whatever they hold.
    run_sql(*f.db,
            "INSERT INTO documents (id, title, created_at, updated_at, deleted_at) VALUES ('t', 'T', 't', 'u', 'd')");
    // These rows are present in the case with no refused block too, and the report must still
    // succeed there.
    run_sql(*f.db,
            "INSERT INTO blocks (id, document_id, block_type, content, position) VALUES "
            "('t1', 't', 'text', x'00ff', 0), ('t2', 't', 'text', CAST(x'c328' AS TEXT), 1)");

    const auto report = load_vault_health(*f.db);
    // The smaller of the two that is not 0: {1500, 2800} gives 1500, {0, 2500} gives 2500, {}
    // gives 0. Blocks were inserted in number order, so the smaller number is the earlier row.
    const int first = c.not_utf8 == 0 ? c.blob : c.blob == 0 ? c.not_utf8 : std::min(c.not_utf8, c.blob);
    if (first == 0) {
      ASSERT_TRUE(report.has_value()) << report.error().text();
      // 500 words in each of 3,000 blocks make 1,500,000. The trashed note adds none.
      EXPECT_EQ(report->stats.words, std::uint64_t{500} * kBlocks);
      continue;
    }
    ASSERT_FALSE(report.has_value());
    auto stored = f.db->locked([&](db::Connection& conn) {
      // `content` is read as column 1, as in the loader's statement, since the column's number
      // goes into the check that words the error.
      return conn.query_one("SELECT document_id, content FROM blocks WHERE id = 'b' || ?1", {std::int64_t{first}},
                            [](const db::Row& row) { return row.text(1); });
    });
    ASSERT_FALSE(stored.has_value());
    EXPECT_EQ(report.error().text(), stored.error().text());
  }
}

// A note whose columns the store refuses, for bytes that are not UTF-8 or for
// a type that is not text, fails the report with the error of the first
// refused column in table order and column order, as the store's own readers
// of those columns word it.
TEST(VaultHealthLoad, FailsWithTheFirstRefusedNoteColumn) {
  struct Change {
    int note;
    const char* column;
    const char* value;  // an SQL expression
  };
  // The cases keep bare pointers into these two strings, so they must outlive `cases`.
  const std::string not_utf8 = "CAST(x'c328' AS TEXT)", blob = "x'00ff'";
  // The first change listed need not be the first failure: in the last case row 1 wins over row 2.
  // Where one row has two bad columns, `title` wins over `updated_at`, whichever of them has the
  // wrong type, which the reading thread sees, and whichever the bad bytes, which the worker sees.
  const std::vector<std::vector<Change>> cases = {
      {},
      {{1500, "title", not_utf8.c_str()}, {1500, "updated_at", blob.c_str()}},
      {{1500, "updated_at", not_utf8.c_str()}, {1500, "title", blob.c_str()}},
      {{1500, "aliases", blob.c_str()}, {1600, "title", not_utf8.c_str()}},
      {{1600, "aliases", blob.c_str()}, {1500, "tags", not_utf8.c_str()}},
      {{1500, "id", not_utf8.c_str()}},
      {{2, "tags", blob.c_str()}, {1, "aliases", not_utf8.c_str()}},
  };
  constexpr int kNotes = 2000;
  for (const auto& changes : cases) {
    testing_support::FreshDatabase f;
    run_sql(*f.db,
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?1) "
            "INSERT INTO documents (id, title, tags, created_at, updated_at, aliases) "
            "SELECT 'n' || i, 'Note ' || i, '[\"a\", \"b\"]', 't', 'u' || i, '[\"Alias ' || i || '\"]' FROM k",
            {std::int64_t{kNotes}});
    std::string trace;
    for (const Change& change : changes) {
      trace += ov::format("{} of {} set to {}; ", change.column, change.note, change.value);
      // A parameter cannot name a column, and a bound expression would be stored as plain text, so
      // both are written into the statement. The row is picked by rowid because `id` itself may be
      // the column changed.
      run_sql(*f.db, ov::format("UPDATE documents SET {} = {} WHERE rowid = ?1", change.column, change.value),
              {std::int64_t{change.note}});
    }
    SCOPED_TRACE(trace);

    // The store's readers of each column, row after row.
    auto plain = f.db->locked([&](db::Connection& conn) {
      // Same columns in the same order as the loader reads them, and the first failed check ends
      // the reading, so its error is the one expected. No note is trashed here, so no filter is
      // needed.
      return conn.each_row("SELECT id, title, aliases, tags, updated_at FROM documents", {},
                           [](const db::Row& row) -> db::StorageResult<void> {
                             OV_CHECK(row.text(0));
                             OV_CHECK(row.text(1));
                             // Null is allowed in the two list columns, as the loader allows it.
                             OV_CHECK(row.optional_text(2));
                             OV_CHECK(row.optional_text(3));
                             OV_CHECK(row.text(4));
                             return {};
                           });
    });
    const auto report = load_vault_health(*f.db);
    if (plain) {
      ASSERT_TRUE(report.has_value()) << report.error().text();
      EXPECT_EQ(report->stats.notes, std::uint64_t{kNotes});
      // Every note carries the same two tags, "a" and "b", and each key counts once for the vault.
      EXPECT_EQ(report->stats.tags, 2u);
      continue;
    }
    ASSERT_FALSE(report.has_value());
    EXPECT_EQ(report.error().text(), plain.error().text());
  }
}

}  // namespace
}  // namespace insights

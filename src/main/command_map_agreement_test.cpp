// The command table and the page's typed command map describe the same
// commands: the same names, and for each the same argument keys, optional on
// both sides or required on both, each of the type its reader reads. The
// table's side is the real table and the arguments its bodies read; the
// page's side is its command file as written. The records the back-end
// writes and the page's record file have the same keys: the back-end's side
// is what each record's writer writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "agents/agent_records.h"
#include "database/collection_records.h"
#include "database/folder_records.h"
#include "library/library_records.h"
#include "database/note_records.h"
#include "database/note_snippet.h"
#include "database/task_records.h"
#include "database/version_records.h"
#include "discord/discord_check.h"
#include "discord/discord_settings.h"
#include "embeds/embed_resolution.h"
#include "footnotes/footnote_report.h"
#include "insights/graph_records.h"
#include "insights/saved_searches.h"
#include "insights/tag_rename.h"
#include "insights/vault_health.h"
#include "insights/writing_report.h"
#include "json/list_writer.h"
#include "json/reader.h"
#include "main/command_table.h"
#include "main/job_progress.h"
#include "markdown/vault_export.h"
#include "model_server/agent_settings.h"
#include "profiles/profile_records.h"
#include "search/search_records.h"
#include "semantic/semantic_records.h"
#include "speech/piper_status.h"
#include "speech/speech_result.h"
#include "tables/table_data.h"
#include "testing/command_body_args.h"
#include "testing/page_command_map.h"
#include "testing/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::BodyArgument;
using testing_support::PageMember;

// The one place that names the page's command and record files.
const fs::path kPageCommandMap = OSTRAVELLIUM_PAGE_COMMAND_MAP;
const fs::path kPageRecords = OSTRAVELLIUM_PAGE_RECORDS;
// The command bodies and command_table.cpp are read from here as source text while the test runs,
// so the source tree has to be present then.
const fs::path kCommandsDir = fs::path(OSTRAVELLIUM_SOURCE_DIR) / "src" / "main";

std::string describe(bool optional) { return optional ? "optional" : "required"; }

// Body name -> the arguments it reads, over the files of command bodies
// (`*_commands.cpp`, `*_command.cpp`).
testing_support::BodyArguments body_arguments() {
  testing_support::BodyArguments all;
  // The iterator does not descend into subdirectories: a body placed in one is not found, and its
  // command is reported as having no body.
  for (const auto& entry : fs::directory_iterator(kCommandsDir)) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with("_commands.cpp") && !file.ends_with("_command.cpp")) continue;
    auto read = testing_support::read_body_arguments(testing_support::read_file(entry.path()));
    if (!read) {
      // ADD_FAILURE marks the test as failed and lets it go on, so one unreadable file does not
      // hide what the others hold. Commands whose bodies are in the skipped file are then reported
      // as having no body too.
      ADD_FAILURE() << file << ": " << read.error();
      continue;
    }
    for (auto& [name, args] : *read) {
      // The later body still replaces the earlier one. The order of the directory walk is
      // unspecified, so which of the two is compared with the page is not fixed, but the test has
      // failed by then.
      if (all.contains(name)) ADD_FAILURE() << "two bodies named " << name;
      all[name] = std::move(args);
    }
  }
  return all;
}

// The page's type of what an argument reader reads; none for the readers of
// a record or of any JSON value, whose page type is the record's own.
std::expected<std::optional<std::string>, std::string> page_type_of_reader(std::string_view reader) {
  // `optional_count` is looked up as `count`. Whether the argument is optional is compared
  // separately in argument_differences, so dropping the prefix loses nothing here.
  if (reader.starts_with("optional_")) reader.remove_prefix(std::string_view("optional_").size());
  // The numeric readers share one page type, so a change from `int32` to `f64` in a body is no
  // difference on the page. A new reader needs a row here before a body can use it, or its
  // arguments are reported.
  static const std::map<std::string_view, std::string_view> kTypes = {
      {"text", "string"},  {"text_list", "string[]"}, {"boolean", "boolean"}, {"int32", "number"},
      {"int64", "number"}, {"uint32", "number"},      {"count", "number"},    {"f64", "number"},
  };
  // An empty optional tells the caller to skip the type check, while the error below marks a
  // reader this table does not know, which the caller reports as a difference.
  if (reader == "record" || reader == "value") return std::nullopt;
  const auto type = kTypes.find(reader);
  if (type == kTypes.end()) return std::unexpected("the reader `" + std::string(reader) + "` has no page type here");
  return std::string(type->second);
}

// The alternatives of a union type as written, at its own depth.
std::vector<std::string> union_parts(std::string_view type) {
  std::vector<std::string> parts;
  // Counts the open brackets so that a bar inside them stays part of its alternative: `{ day:
  // number | null } | null` splits at the second bar alone, into `{ day: number | null }` and
  // `null`.
  int depth = 0;
  std::string part;
  const auto flush = [&] {
    // A piece of nothing but spaces is dropped, so a union written with a leading bar, one
    // alternative to a line, gives no empty first part.
    const auto begin = part.find_first_not_of(' ');
    if (begin != std::string::npos) parts.push_back(part.substr(begin, part.find_last_not_of(' ') + 1 - begin));
    part.clear();
  };
  for (const char c : type) {
    if (c == '{' || c == '(' || c == '[' || c == '<') ++depth;
    if (c == '}' || c == ')' || c == ']' || c == '>') --depth;
    if (c == '|' && depth == 0) {
      flush();
    } else {
      // A line break becomes a space because flush trims spaces alone; a type written over several
      // lines then gives the same parts as one on a single line, apart from spaces inside a part.
      part.push_back(c == '\n' ? ' ' : c);
    }
  }
  // The last alternative has no bar after it, so it is still waiting in `part`.
  flush();
  return parts;
}

// What the page's argument type carries: its alternatives, with a type alias
// of the record file read as its own alternatives, string literals as
// `string`, and `null` dropped from an optional argument's type (absent and
// null are alike there).
std::string carried_type(const PageMember& arg, const std::map<std::string, std::string>& aliases) {
  // A set merges equal alternatives and sorts them, so neither the order on the page nor the
  // number of literals matters: `Kind`, an alias of `"a" | "b"`, gives `string` twice and is
  // carried as plain `string`.
  std::set<std::string> carried;
  for (const std::string& part : union_parts(arg.type)) {
    // An alias is looked up by the whole part and followed one step. `Kind[]` is not expanded, and
    // an alias named inside another alias keeps its name, so it would not match a reader's type.
    const auto alias = aliases.find(part);
    for (const std::string& each : alias == aliases.end() ? std::vector{part} : union_parts(alias->second)) {
      // For a required argument `null` stays: `string | null` is carried as `null | string`, which
      // differs from the `string` that the `text` reader expects.
      if (each == "null" && arg.optional) continue;
      carried.insert(each.starts_with('"') ? "string" : each);
    }
  }
  std::string joined;
  for (const std::string& each : carried) joined += (joined.empty() ? "" : " | ") + each;
  return joined;
}

// Each difference between the table's and the page's arguments of one command.
std::vector<std::string> argument_differences(std::string_view name, const std::vector<BodyArgument>& table,
                                              const std::vector<PageMember>& page,
                                              const std::map<std::string, std::string>& aliases) {
  // Both maps point into the caller's vectors and are ordered by key. The findings therefore come
  // in a fixed order, whatever the order of the arguments in the sources: first by the body's
  // keys, then the keys found on the page alone.
  std::map<std::string, const BodyArgument*> table_keys;
  for (const auto& arg : table) table_keys[arg.key] = &arg;
  std::map<std::string, const PageMember*> page_keys;
  for (const auto& arg : page) page_keys[arg.key] = &arg;
  std::vector<std::string> found;
  const std::string command(name);
  for (const auto& [key, read] : table_keys) {
    const auto on_page = page_keys.find(key);
    if (on_page == page_keys.end()) {
      found.push_back(command + ": the body reads `" + key + "`, the page does not send it");
      // With no argument on the page there is nothing to compare further, so a missing key gives
      // one finding and not three.
      continue;
    }
    const PageMember& sent = *on_page->second;
    // A mismatch here does not end the checks for the key: the type is compared as well, and one
    // argument can give two findings.
    if (sent.optional != read->optional) {
      found.push_back(command + ": `" + key + "` is " + describe(read->optional) + " in the body, " +
                      describe(sent.optional) + " on the page");
    }
    // Three results are possible: an error for an unknown reader, an empty optional for a reader
    // without a type of its own, or the type's name. That is why the comparison first tests
    // `*expected` and then reads `**expected`.
    const auto expected = page_type_of_reader(read->reader);
    if (!expected) {
      found.push_back(command + ": `" + key + "`: " + expected.error());
    } else if (*expected && carried_type(sent, aliases) != **expected) {
      // The message quotes the page's type as written, not the carried form that was compared, so
      // it can be searched for in the page's file.
      found.push_back(command + ": `" + key + "` is read by `" + read->reader + "` (" + **expected +
                      ") in the body, typed `" + sent.type + "` on the page");
    }
  }
  // Keys on both sides were compared above, so this pass reports just those the body lacks.
  for (const auto& [key, arg] : page_keys) {
    if (!table_keys.contains(key)) found.push_back(command + ": the page sends `" + key + "`, the body never reads it");
  }
  return found;
}

// The keys a record's writer writes, read back from the record of default
// values (every writer writes each of its keys, whatever the values).
template <class Record>
std::set<std::string> written_keys() {
  // The record has to be default-constructible and have a writer that json::record_text can use.
  // Its text is parsed back, so the keys are those really written and not a list kept by hand.
  const auto value = json::parse(json::record_text(Record{}));
  std::set<std::string> keys;
  // A record whose text is not an object yields one made-up key. No page interface has a key of
  // that name, so key_differences reports it among the other findings and the test goes on.
  if (!value || !value->is_object()) return {"(not a JSON object)"};
  for (const auto& [key, member] : value->as_object()) keys.insert(key);
  return keys;
}

// The back-end's records the page receives, by the name of the page's
// interface for each.
struct WrittenRecord {
  std::string_view page_name;
  // Points to one instantiation of written_keys, which lets records of unrelated types stand in
  // one array. The default record is built and written when the test calls it, not when the array
  // is set up.
  std::set<std::string> (*keys)();
};
// A page name may stand in several rows: `Document` is written from both db::Document and
// db::DocumentView, and each row is checked against the same interface. An interface added to the
// page's record file needs a row here, or a place in kRecordsThePageOnlySends, before the records
// test passes.
const WrittenRecord kWrittenRecords[] = {
    {"Profile", written_keys<profiles::Profile>},
    {"ProfilesBootstrap", written_keys<profiles::ProfilesBootstrap>},
    {"Folder", written_keys<db::Folder>},
    {"Document", written_keys<db::Document>},
    {"Document", written_keys<db::DocumentView>},
    {"TableData", written_keys<tables::TableData>},
    {"Block", written_keys<db::Block>},
    {"DocumentVersionSummary", written_keys<db::DocumentVersionSummary>},
    {"Footnote", written_keys<footnotes::Footnote>},
    {"FootnoteReport", written_keys<footnotes::FootnoteReport>},
    {"EmbedResolution", written_keys<embeds::EmbedResolution>},
    {"NoteSnippet", written_keys<db::NoteSnippet>},
    {"SplitResult", written_keys<db::SplitResult>},
    {"Task", written_keys<db::Task>},
    {"GraphNode", written_keys<insights::GraphNode>},
    {"GraphLink", written_keys<insights::GraphLink>},
    {"GraphView", written_keys<insights::GraphView>},
    {"CollectionProperty", written_keys<db::CollectionProperty>},
    {"Collection", written_keys<db::Collection>},
    {"CollectionItem", written_keys<db::CollectionItem>},
    {"SearchHit", written_keys<search::SearchHit>},
    {"SavedSearch", written_keys<insights::SavedSearch>},
    {"SemanticHit", written_keys<semantic::SemanticHit>},
    {"AskAnswer", written_keys<semantic::AskAnswer>},
    {"SemanticSettings", written_keys<semantic::SemanticSettings>},
    {"SemanticIndexStatus", written_keys<semantic::SemanticIndexStatus>},
    {"ReindexReport", written_keys<semantic::ReindexReport>},
    {"DiscordSettings", written_keys<discord::DiscordSettings>},
    {"DiscordCheckReport", written_keys<discord::DiscordCheckReport>},
    {"LibraryChapter", written_keys<library::LibraryChapter>},
    {"LibraryBook", written_keys<library::LibraryBook>},
    {"Agent", written_keys<agents::Agent>},
    {"AgentSession", written_keys<agents::AgentSession>},
    {"AgentMessage", written_keys<agents::AgentMessage>},
    {"AgentMemory", written_keys<agents::AgentMemory>},
    {"AgentSettings", written_keys<model_server::AgentSettings>},
    {"AgentReply", written_keys<agents::AgentReply>},
    {"VoiceEntry", written_keys<speech::VoiceEntry>},
    {"JobProgress", written_keys<app::JobProgress>},
    {"PiperStatus", written_keys<speech::PiperStatus>},
    {"SpeechResult", written_keys<speech::SpeechResult>},
    {"MarkdownExport", written_keys<markdown::MarkdownExportView>},
    {"TagRenameCounts", written_keys<insights::TagRenameCounts>},
    {"ActivityDay", written_keys<insights::ActivityDay>},
    {"WritingActivity", written_keys<insights::WritingActivity>},
    {"HealthStats", written_keys<insights::HealthStats>},
    {"BrokenLink", written_keys<insights::BrokenLink>},
    {"HealthNote", written_keys<insights::HealthNote>},
    {"DuplicateTitleGroup", written_keys<insights::DuplicateTitleGroup>},
    {"VaultHealthReport", written_keys<insights::VaultHealthReport>},
};
// The page's records the back-end only reads, never writes.
const std::set<std::string_view> kRecordsThePageOnlySends = {"NewProfile", "GraphFilter"};

// Each difference between the keys one writer writes and the page's record:
// a key the page types optional may be missing.
std::vector<std::string> key_differences(std::string_view name, const std::set<std::string>& written,
                                         const std::vector<PageMember>& page) {
  // Key names alone are compared here, not the types of their values. With `id` and `name` written
  // and `id` and `title` on the page, the first loop reports `title` and the second `name`.
  std::vector<std::string> found;
  const std::string record(name);
  std::set<std::string> page_keys;
  for (const PageMember& key : page) {
    page_keys.insert(key.key);
    if (!key.optional && !written.contains(key.key)) {
      found.push_back(record + ": the page's record has `" + key.key + "`, the back-end's writer never writes it");
    }
  }
  // This direction has no exception for optional keys: a written key that the page's record does
  // not list is a difference.
  for (const std::string& key : written) {
    if (!page_keys.contains(key)) {
      found.push_back(record + ": the back-end's writer writes `" + key + "`, the page's record has no such key");
    }
  }
  return found;
}

TEST(CommandMapAgreement, EveryRowOfTheTableRunsTheBodyOfItsOwnName) {
  // The bodies' arguments are found by the command's name: the rows must
  // hold to it.
  const auto rows = testing_support::read_table_rows(testing_support::read_file(kCommandsDir / "command_table.cpp"));
  // The rows come from the source text and command_table() from the compiled table. Equal sizes
  // guard the loop below, which would pass without checking anything if the text reader found no
  // rows.
  EXPECT_EQ(rows.size(), command_table().size());
  for (const auto& [name, body] : rows) EXPECT_EQ(body, name) << "the row of " << name;
}

TEST(CommandMapAgreement, ThePageKnowsEveryCommandWithTheArgumentsItsBodyReads) {
  const std::string page_source = testing_support::read_file(kPageCommandMap);
  // Stops with the file's path when there is no text, before the map reader can report it as a
  // malformed map.
  ASSERT_FALSE(page_source.empty()) << "cannot read " << kPageCommandMap;
  auto page = testing_support::read_page_command_map(page_source);
  ASSERT_TRUE(page) << kPageCommandMap << ": " << page.error();
  // The record file is needed here for its type aliases, which argument types in the command map
  // may name.
  const auto records = testing_support::read_page_records(testing_support::read_file(kPageRecords));
  ASSERT_TRUE(records) << kPageRecords << ": " << records.error();
  // The pointers lead into `page`, which has to stay unchanged until the last loop has run.
  std::map<std::string, const testing_support::PageCommand*> page_commands;
  for (const auto& command : *page) page_commands[command.name] = &command;

  const auto bodies = body_arguments();
  // Differences are collected and checked once at the end, so one run lists the mismatches of the
  // whole table instead of stopping at the first.
  std::vector<std::string> differences;
  std::set<std::string> table_names;
  for (const Command& command : command_table()) {
    const std::string name(command.name);
    table_names.insert(name);
    const auto on_page = page_commands.find(name);
    const auto body = bodies.find(name);
    // The first missing side ends the checks for a command: one that the page lacks is reported
    // for that alone, even if it has no body either. Arguments are compared when both sides exist.
    if (on_page == page_commands.end()) {
      differences.push_back(name + ": in the table, not on the page");
    } else if (body == bodies.end()) {
      differences.push_back(name + ": no body of that name in " + kCommandsDir.string());
    } else {
      for (auto& found : argument_differences(name, body->second, on_page->second->args, records->aliases)) {
        differences.push_back(std::move(found));
      }
    }
  }
  // Relies on table_names, which the loop above has filled, to find commands that the page still
  // lists after they have left the table.
  for (const auto& [name, command] : page_commands) {
    if (!table_names.contains(name)) differences.push_back(name + ": on the page, not in the table");
  }
  EXPECT_THAT(differences, ::testing::IsEmpty());
}

TEST(CommandMapAgreement, ThePageCountsAsReadsTheCommandsTheTableMarksAsReads) {
  const auto page = testing_support::read_page_read_commands(testing_support::read_file(kPageCommandMap));
  ASSERT_TRUE(page) << kPageCommandMap << ": " << page.error();
  const std::set<std::string> on_page(page->begin(), page->end());
  // The set absorbs repeats, so a shorter set than list means a repeated name. The comparison of
  // the two sets below could not show it.
  EXPECT_EQ(on_page.size(), page->size()) << "a name listed twice in READ_COMMANDS";
  std::set<std::string> in_table;
  for (const Command& command : command_table()) {
    // Commands with another effect are left out, so changing a command's effect to or from Reads
    // has to be matched in the page's list. The set comparison below catches a miss on either
    // side.
    if (command.effect == Effect::Reads) in_table.emplace(command.name);
  }
  EXPECT_EQ(on_page, in_table);
}

TEST(CommandMapAgreement, ThePageReadsListIsReadWithoutItsComments) {
  const auto read = testing_support::read_page_read_commands(R"ts(
    // "not_this"
    export const READ_COMMANDS: ReadonlySet<CommandName> = new Set<CommandName>([
      "get_a", // "nor_this"
      "list_b",
    ]);
  )ts");
  ASSERT_TRUE(read) << read.error();
  // ElementsAre checks the count and the order too, so a quoted name taken from either comment,
  // the one before the list or the one after an entry, would fail here.
  EXPECT_THAT(*read, ::testing::ElementsAre("get_a", "list_b"));
  // A source without the list is an error, not an empty list. A renamed READ_COMMANDS is thus
  // reported as unreadable, not as a page without read commands.
  EXPECT_FALSE(testing_support::read_page_read_commands("export const OTHER = 1;"));
}

TEST(CommandMapAgreement, ThePageRecordsHaveTheKeysTheBackEndWrites) {
  const auto page = testing_support::read_page_records(testing_support::read_file(kPageRecords));
  ASSERT_TRUE(page) << kPageRecords << ": " << page.error();
  // The keys are views of the names inside `page`, and the values point to its records, so `page`
  // has to outlive this map and stay unchanged.
  std::map<std::string_view, const testing_support::PageRecord*> page_records;
  for (const auto& record : page->records) page_records[record.name] = &record;

  std::vector<std::string> differences;
  std::set<std::string_view> written_names;
  for (const WrittenRecord& written : kWrittenRecords) {
    written_names.insert(written.page_name);
    const auto on_page = page_records.find(written.page_name);
    if (on_page == page_records.end()) {
      // Reported once for each row, so a name with two rows, such as `Document`, would appear
      // twice if the page dropped it.
      differences.push_back(std::string(written.page_name) + ": written by the back-end, not in " +
                            kPageRecords.string());
      continue;
    }
    for (auto& found : key_differences(written.page_name, written.keys(), on_page->second->keys)) {
      differences.push_back(std::move(found));
    }
  }
  // The reverse check: an interface with neither a writer's row nor an exemption is reported.
  // `NewProfile` passes because it is exempt, while a newly added interface fails until it is put
  // in one of the two lists.
  for (const auto& [name, record] : page_records) {
    if (!written_names.contains(name) && !kRecordsThePageOnlySends.contains(name)) {
      differences.push_back(std::string(name) + ": on the page, no writer of the back-end named for it here");
    }
  }
  EXPECT_THAT(differences, ::testing::IsEmpty());
}

TEST(CommandMapAgreement, ThePageMapIsReadWithItsAliasesOptionalKeysAndComments) {
  // The sample puts braces and quotes inside comments, where they must not count as structure: a
  // reader that counted them would end `CommandMap` or one of its commands in the wrong place.
  const auto page = testing_support::read_page_command_map(R"(
type Id = { id: string };
type None = Record<string, never>;
export interface CommandMap {
  // a comment with { braces
  a: { args: Id; result: Thing | null };
  /** b's doc, with "quotes" } */
  b: {
    args: { list: string[]; when?: { day: number } | null; fn?: (x: number) => string };
    result: null;
  };
  c: { args: None; result: Map<string, number[]> };
}
)");
  ASSERT_TRUE(page) << page.error();
  ASSERT_EQ(page->size(), 3u);
  EXPECT_EQ((*page)[0].name, "a");
  // The arguments of `a` are given through the alias `Id`, so its key has to come from the alias's
  // own braces.
  ASSERT_EQ((*page)[0].args.size(), 1u);
  EXPECT_EQ((*page)[0].args[0].key, "id");
  EXPECT_EQ((*page)[0].result, "Thing | null");
  // The bars, braces and parentheses inside the types of `when` and `fn` must not split them into
  // further arguments.
  ASSERT_EQ((*page)[1].args.size(), 3u);
  EXPECT_FALSE((*page)[1].args[0].optional);
  EXPECT_TRUE((*page)[1].args[1].optional);
  EXPECT_EQ((*page)[1].args[2].key, "fn");
  EXPECT_EQ((*page)[1].args[0].type, "string[]");
  EXPECT_EQ((*page)[1].args[1].type, "{ day: number } | null");
  EXPECT_EQ((*page)[1].args[2].type, "(x: number) => string");
  // `None` stands for `Record<string, never>`, which is read as no arguments and not as an unknown
  // shape.
  EXPECT_TRUE((*page)[2].args.empty());
  // The comma inside the angle brackets belongs to the type and does not end it.
  EXPECT_EQ((*page)[2].result, "Map<string, number[]>");
  // An interface of another name is refused, so a renamed `CommandMap` cannot pass for an empty
  // one.
  EXPECT_FALSE(testing_support::read_page_command_map("interface Other { a: { args: Id; result: null } }"));
}

TEST(CommandMapAgreement, BodyReadsAreFoundAndOtherUsesOfTheArgumentsRefused) {
  // The `cpp` delimiter is needed because the sample holds a raw string of its own, whose closing
  // parenthesis and quote would otherwise end this one.
  const auto read = testing_support::read_body_arguments(R"cpp(
    ov::Outcome<std::string> one(const CommandContext& c);
    ov::Outcome<std::string> one(const CommandContext& c) {
      // c.args.text("commented") is no read
      OV_TRY(auto id, c.args.text("id"));
      OV_TRY(auto when, c.args.optional_record("when", read_day));
      const char* text = "c.args.text(\"quoted\") {";
      return reply(R"({"ok":1})");
    }
    ov::Outcome<std::string> two(const CommandContext& c) { return reply(none()); }
  )cpp");
  ASSERT_TRUE(read) << read.error();
  // `one` is declared and then defined, and counts once: a declaration ending in a semicolon is
  // not a body.
  ASSERT_EQ(read->size(), 2u);
  const auto& one = read->at("one");
  // The read in the comment and the one in the string literal are not counted, and the literal's
  // opening brace does not upset where the body ends.
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0].key, "id");
  EXPECT_FALSE(one[0].optional);
  EXPECT_EQ(one[1].key, "when");
  EXPECT_TRUE(one[1].optional);
  EXPECT_EQ(one[0].reader, "text");
  EXPECT_EQ(one[1].reader, "optional_record");
  // A body that reads nothing still has an entry, with an empty list. Without it, a command that
  // takes no arguments would be reported as having no body.
  EXPECT_TRUE(read->at("two").empty());

  // The refused forms are a read in a function that does not return a command's outcome, the
  // arguments bound to another name, a key that is not a literal, and a key read twice, by
  // different readers or by the same one. In the first three, a read could not be tied to a
  // command and a key from the text; in the last two, one key would have two entries.
  for (const char* other : {
           "std::string helper(const CommandContext& c) { return *c.args.text(\"x\"); }",
           "ov::Outcome<std::string> f(const CommandContext& c) { const Args& a = c.args; return {}; }",
           "ov::Outcome<std::string> f(const CommandContext& c) { return c.args.text(kKey); }",
           "ov::Outcome<std::string> f(const CommandContext& c) { c.args.text(\"n\"); c.args.int32(\"n\"); }",
           "ov::Outcome<std::string> f(const CommandContext& c) { c.args.text(\"n\"); c.args.text(\"n\"); }",
       }) {
    EXPECT_FALSE(testing_support::read_body_arguments(other)) << other;
  }
}

TEST(CommandMapAgreement, ThePageRecordsAreReadWithTheirKeysAndTypeAliases) {
  const auto page = testing_support::read_page_records(R"(
export type Kind = "a" | "b";
export interface Thing {
  id: string;
  /** the "kind" { of it } */
  type: Kind;
  done_at?: string | null;
}
interface Empty {}
)");
  ASSERT_TRUE(page) << page.error();
  // `Kind` is counted among the aliases and not the records, while `Empty` is a record although it
  // is not exported and has no keys.
  ASSERT_EQ(page->records.size(), 2u);
  EXPECT_EQ(page->records[0].name, "Thing");
  ASSERT_EQ(page->records[0].keys.size(), 3u);
  EXPECT_EQ(page->records[0].keys[1].key, "type");
  // The type keeps the alias's name; replacing it by its alternatives is left to carried_type.
  EXPECT_EQ(page->records[0].keys[1].type, "Kind");
  EXPECT_TRUE(page->records[0].keys[2].optional);
  EXPECT_EQ(page->records[1].name, "Empty");
  EXPECT_TRUE(page->records[1].keys.empty());
  // The alias keeps its text as written, quotes and bar included, which is the form union_parts
  // splits.
  EXPECT_EQ(page->aliases, (std::map<std::string, std::string>{{"Kind", R"("a" | "b")"}}));
  // An interface that extends another is refused, because the inherited keys do not stand between
  // its own braces and would be missing from the comparison.
  EXPECT_FALSE(testing_support::read_page_records("export interface Wide extends Thing { x: number }"));
}

// A type or a key changed on one side is found, and named as each side has it.
TEST(CommandMapAgreement, ADifferentTypeOrKeyIsNamedWithBothSides) {
  const std::map<std::string, std::string> aliases = {{"Kind", R"("a" | "b")"}};
  struct Case {
    BodyArgument read;
    PageMember sent;
    std::vector<std::string> differences;
  };
  // The first six rows agree: `Kind` comes down to `string`, the `null` of an optional argument is
  // dropped, and `record` has no type to compare. The other five differ. The last one gives two
  // findings, since a renamed key is missing on both sides, and the body's side is named first.
  const Case cases[] = {
      {{"id", false, "text"}, {"id", false, "string"}, {}},
      {{"kind", false, "text"}, {"kind", false, "Kind"}, {}},
      {{"day", true, "optional_text"}, {"day", true, "string | null"}, {}},
      {{"tags", true, "optional_text_list"}, {"tags", true, "string[]"}, {}},
      {{"limit", true, "optional_count"}, {"limit", true, "number | null"}, {}},
      {{"table", false, "record"}, {"table", false, "TableData"}, {}},
      {{"id", false, "int64"},
       {"id", false, "string"},
       {"c: `id` is read by `int64` (number) in the body, typed `string` on the page"}},
      {{"day", false, "text"},
       {"day", false, "string | null"},
       {"c: `day` is read by `text` (string) in the body, typed `string | null` on the page"}},
      {{"tags", true, "optional_text_list"},
       {"tags", true, "string"},
       {"c: `tags` is read by `optional_text_list` (string[]) in the body, typed `string` on the page"}},
      {{"n", false, "float"}, {"n", false, "number"}, {"c: `n`: the reader `float` has no page type here"}},
      {{"id", false, "text"},
       {"ids", false, "string"},
       {"c: the body reads `id`, the page does not send it", "c: the page sends `ids`, the body never reads it"}},
  };
  for (const Case& c : cases) {
    // One argument on each side keeps the findings of a row to that pair, and the whole text is
    // compared, so a change to a message's wording has to be made here too.
    EXPECT_EQ(argument_differences("c", {c.read}, {c.sent}, aliases), c.differences)
        << c.read.key << ": " << c.sent.type;
  }

  // `done` is optional on the page and not written, which is no difference.
  EXPECT_THAT(key_differences("R", {"id", "title"}, {{"id", false, ""}, {"title", false, ""}, {"done", true, ""}}),
              ::testing::IsEmpty());
  // The order matters here: what the page's record expects is reported before what the writer
  // adds.
  EXPECT_EQ(key_differences("R", {"id", "name"}, {{"id", false, ""}, {"title", false, ""}}),
            (std::vector<std::string>{"R: the page's record has `title`, the back-end's writer never writes it",
                                      "R: the back-end's writer writes `name`, the page's record has no such key"}));
}

}  // namespace
}  // namespace app

// The command table and the page's typed command map describe the same
// commands: the same names, and for each the same argument keys, optional on
// both sides or required on both. The table's side is the real table and the
// arguments its bodies read; the page's side is its command file as written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "main/command_table.h"
#include "testing/command_body_args.h"
#include "testing/page_command_map.h"
#include "testing/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::BodyArgument;
using testing_support::PageArgument;

// The one place that names the page's command file.
const fs::path kPageCommandMap = OSTRAVELLIUM_PAGE_COMMAND_MAP;
const fs::path kCommandsDir = fs::path(OSTRAVELLIUM_SOURCE_DIR) / "src" / "main";

std::string describe(bool optional) { return optional ? "optional" : "required"; }

// Body name -> the arguments it reads, over the files of command bodies
// (`*_commands.cpp`, `*_command.cpp`).
testing_support::BodyArguments body_arguments() {
  testing_support::BodyArguments all;
  for (const auto& entry : fs::directory_iterator(kCommandsDir)) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with("_commands.cpp") && !file.ends_with("_command.cpp")) continue;
    auto read = testing_support::read_body_arguments(testing_support::read_file(entry.path()));
    if (!read) {
      ADD_FAILURE() << file << ": " << read.error();
      continue;
    }
    for (auto& [name, args] : *read) {
      if (all.contains(name)) ADD_FAILURE() << "two bodies named " << name;
      all[name] = std::move(args);
    }
  }
  return all;
}

// Each difference between the table's and the page's arguments of one command.
std::vector<std::string> argument_differences(std::string_view name, const std::vector<BodyArgument>& table,
                                              const std::vector<PageArgument>& page) {
  std::map<std::string, bool> table_keys;
  for (const auto& arg : table) table_keys[arg.key] = arg.optional;
  std::map<std::string, bool> page_keys;
  for (const auto& arg : page) page_keys[arg.key] = arg.optional;
  std::vector<std::string> found;
  const std::string command(name);
  for (const auto& [key, optional] : table_keys) {
    const auto on_page = page_keys.find(key);
    if (on_page == page_keys.end()) {
      found.push_back(command + ": the body reads `" + key + "`, the page does not send it");
    } else if (on_page->second != optional) {
      found.push_back(command + ": `" + key + "` is " + describe(optional) + " in the body, " +
                      describe(on_page->second) + " on the page");
    }
  }
  for (const auto& [key, optional] : page_keys) {
    if (!table_keys.contains(key)) found.push_back(command + ": the page sends `" + key + "`, the body never reads it");
  }
  return found;
}

TEST(CommandMapAgreement, EveryRowOfTheTableRunsTheBodyOfItsOwnName) {
  // The bodies' arguments are found by the command's name: the rows must
  // hold to it.
  const auto rows = testing_support::read_table_rows(testing_support::read_file(kCommandsDir / "command_table.cpp"));
  EXPECT_EQ(rows.size(), command_table().size());
  for (const auto& [name, body] : rows) EXPECT_EQ(body, name) << "the row of " << name;
}

TEST(CommandMapAgreement, ThePageKnowsEveryCommandWithTheArgumentsItsBodyReads) {
  const std::string page_source = testing_support::read_file(kPageCommandMap);
  ASSERT_FALSE(page_source.empty()) << "cannot read " << kPageCommandMap;
  auto page = testing_support::read_page_command_map(page_source);
  ASSERT_TRUE(page) << kPageCommandMap << ": " << page.error();
  std::map<std::string, const testing_support::PageCommand*> page_commands;
  for (const auto& command : *page) page_commands[command.name] = &command;

  const auto bodies = body_arguments();
  std::vector<std::string> differences;
  std::set<std::string> table_names;
  for (const Command& command : command_table()) {
    const std::string name(command.name);
    table_names.insert(name);
    const auto on_page = page_commands.find(name);
    const auto body = bodies.find(name);
    if (on_page == page_commands.end()) {
      differences.push_back(name + ": in the table, not on the page");
    } else if (body == bodies.end()) {
      differences.push_back(name + ": no body of that name in " + kCommandsDir.string());
    } else {
      for (auto& found : argument_differences(name, body->second, on_page->second->args)) {
        differences.push_back(std::move(found));
      }
    }
  }
  for (const auto& [name, command] : page_commands) {
    if (!table_names.contains(name)) differences.push_back(name + ": on the page, not in the table");
  }
  EXPECT_THAT(differences, ::testing::IsEmpty());
}

TEST(CommandMapAgreement, ThePageMapIsReadWithItsAliasesOptionalKeysAndComments) {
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
  ASSERT_EQ((*page)[0].args.size(), 1u);
  EXPECT_EQ((*page)[0].args[0].key, "id");
  EXPECT_EQ((*page)[0].result, "Thing | null");
  ASSERT_EQ((*page)[1].args.size(), 3u);
  EXPECT_FALSE((*page)[1].args[0].optional);
  EXPECT_TRUE((*page)[1].args[1].optional);
  EXPECT_EQ((*page)[1].args[2].key, "fn");
  EXPECT_TRUE((*page)[2].args.empty());
  EXPECT_EQ((*page)[2].result, "Map<string, number[]>");
  EXPECT_FALSE(testing_support::read_page_command_map("interface Other { a: { args: Id; result: null } }"));
}

TEST(CommandMapAgreement, BodyReadsAreFoundAndOtherUsesOfTheArgumentsRefused) {
  const auto read = testing_support::read_body_arguments(R"cpp(
ov::Outcome<std::string> one(const CommandContext& c);
ov::Outcome<std::string> one(const CommandContext& c) {
  // c.args.text("commented") is no read
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto when, c.args.optional_record("when", read_day));
  const char* text = "c.args.text(\"quoted\") {";
  OV_TRY(auto again, c.args.text("id"));
  return reply(R"({"ok":1})");
}
ov::Outcome<std::string> two(const CommandContext& c) { return reply(none()); }
)cpp");
  ASSERT_TRUE(read) << read.error();
  ASSERT_EQ(read->size(), 2u);
  const auto& one = read->at("one");
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0].key, "id");
  EXPECT_FALSE(one[0].optional);
  EXPECT_EQ(one[1].key, "when");
  EXPECT_TRUE(one[1].optional);
  EXPECT_TRUE(read->at("two").empty());

  for (const char* other : {
           "std::string helper(const CommandContext& c) { return *c.args.text(\"x\"); }",
           "ov::Outcome<std::string> f(const CommandContext& c) { const Args& a = c.args; return {}; }",
           "ov::Outcome<std::string> f(const CommandContext& c) { return c.args.text(kKey); }",
       }) {
    EXPECT_FALSE(testing_support::read_body_arguments(other)) << other;
  }
}

}  // namespace
}  // namespace app

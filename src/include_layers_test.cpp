// Layers point down: no file under src/ or app-config/ may include a file of
// a higher layer, and the two shells never include each other. The test
// reads every file's includes and answers the ones that point up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = OSTRAVELLIUM_SOURCE_DIR;

struct Layer {
  std::string_view place;  // a folder under src/, or a file's path without its extension
  int rank;                // a file includes only its own rank and lower ones (the shells not each other)
  std::string_view why;
};

// The longest place that holds a path decides its layer. Ranks go in tens;
// within the subjects over the note domain (50), a floor of its own for the
// few that build on another: Markdown on tables and the semantic index on the
// model server (51); questions, agents and the note assistant on both (52).
constexpr Layer kLayers[] = {
    {"text", 0, "UTF-8, white space, letter case, the clock, ids: depends on nothing of ours"},
    {"base", 0, "the formatter, Outcome, early returns, SipHash, room for large texts"},
    {"json", 10, "values, reader, writer and record readers over text"},
    {"net", 10, "one HTTP exchange over libcurl: depends on nothing of ours"},
    {"database/core", 20,
     "the store core: statements on one SQLite connection and the prepared ones it keeps, result rows, the "
     "tables, JSON held in a column, functions of our own the statements call, the error of every storage step"},
    {"template_vars", 30, "below the note domain: template variables use only text, and creating a note fills them in"},
    {"templates", 30, "below the note domain: the built-in templates are data that creating a note reads"},
    {"database", 40, "the note domain: the Database handle, notes, blocks, links, folders, tasks, versions"},
    {"database/bulk", 40, "the note domain: bulk edits of notes"},
    {"search", 50, "search reads the notes"},
    {"profiles", 50, "profiles keep their rows in the database"},
    {"tables", 50, "table blocks are blocks of notes"},
    {"insights", 50, "vault insights read the notes, links and tasks"},
    {"library", 50, "the reading library keeps its books in the database"},
    {"embeds", 50, "embeds show blocks of stored notes"},
    {"footnotes", 50, "footnote reports read the blocks of notes"},
    {"markdown", 51, "Markdown in and out of notes, table blocks by their Markdown form"},
    {"speech", 50, "the speech engine and reading aloud: files under the data folder and a child process"},
    {"discord", 50, "the Discord bot's settings keep their rows in the database"},
    {"model_server", 50, "the model-server client: its settings in the database, its requests over net"},
    {"semantic", 51, "the semantic index reads the notes and asks the model server for vectors"},
    {"ask", 52, "questions over the notes rank with the semantic index and ask the model server"},
    {"agents", 52, "agents keep their conversations and memories in the database and ask the model server"},
    {"assistant", 52, "note summaries and tag suggestions read a note and ask the model server"},
    {"main", 60, "the commands: setup, state, dispatcher, the command table and bodies"},
    {"app-config", 60, "the application configuration, read by the commands and the shells"},
    {"app_config", 60, "app-config/app_config.h, as its includers name it"},
    {"shell/embedded", 70, "what both shells share: the embedded page"},
    {"shell/launcher", 70, "what both shells share: opening web addresses"},
    {"shell/run_key", 70, "what both shells share: the run key"},
    {"shell/serve", 80, "a shell: the loopback HTTP server"},
    {"shell/gtk", 80, "a shell: the desktop window"},
    {"testing", 90, "the test kit: test code alone includes it"},
    {"include_layers_test", 90, "this test, which reads the others"},
};

// Ranks whose places must not include one another: the two shells.
constexpr int kSeparatePeers = 80;

std::optional<Layer> layer_of(std::string_view path) {
  std::optional<Layer> best;
  for (const Layer& layer : kLayers) {
    const std::string_view place = layer.place;
    if (!path.starts_with(place)) continue;
    if (path.size() > place.size() && path[place.size()] != '/' && path[place.size()] != '.') continue;
    if (!best || place.size() > best->place.size()) best = layer;
  }
  return best;
}

bool is_test_code(const fs::path& file) { return file.filename().string().find("test") != std::string::npos; }

struct Source {
  fs::path file;
  std::string name;  // relative to src/, or "app-config/" and its name
};

std::vector<Source> sources() {
  std::vector<Source> found;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
      found.push_back({entry.path(), fs::relative(entry.path(), kRoot / "src").string()});
    }
  }
  for (const auto& entry : fs::directory_iterator(kRoot / "app-config")) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
      found.push_back({entry.path(), "app-config/" + entry.path().filename().string()});
    }
  }
  return found;
}

// The quoted name of a line `#include "name"` (white space allowed around
// the '#'), or nothing for any other line.
std::optional<std::string> quoted_include(std::string_view line) {
  const auto skip_blanks = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_blanks();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skip_blanks();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(std::string_view("include").size());
  const std::size_t before = line.size();
  skip_blanks();
  if (line.size() == before || !line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  const std::size_t end = line.find('"');
  if (end == 0 || end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(0, end));
}

std::vector<std::string> includes_of(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (auto name = quoted_include(line)) names.push_back(std::move(*name));
  }
  return names;
}

// "from -> to" for each include that points up, sideways between the
// shells, or into the test kit from product code.
std::vector<std::string> upward_includes() {
  std::vector<std::string> found;
  for (const Source& source : sources()) {
    const auto from = layer_of(source.name);
    for (const std::string& name : includes_of(source.file)) {
      const auto to = layer_of(name);
      if (!from || !to) {
        found.push_back(source.name + " -> " + name + " (no layer)");
        continue;
      }
      const bool into_test_kit = to->place == "testing";
      const bool up = to->rank > from->rank && !(into_test_kit && is_test_code(source.file));
      const bool across = to->rank == from->rank && to->rank == kSeparatePeers && to->place != from->place;
      if (up || across) found.push_back(source.name + " -> " + name);
    }
  }
  return found;
}

using Edge = std::pair<std::string, std::string>;

// Which place includes which, once each: the places of every include of the
// product's code between two different places (tests reach across freely).
std::vector<Edge> place_edges() {
  std::set<Edge> edges;
  for (const Source& source : sources()) {
    if (is_test_code(source.file)) continue;
    const auto from = layer_of(source.name);
    for (const std::string& name : includes_of(source.file)) {
      const auto to = layer_of(name);
      if (from && to && from->place != to->place) edges.emplace(from->place, to->place);
    }
  }
  return {edges.begin(), edges.end()};
}

// Every circle of the edges, as "a -> b -> a" from the place where the walk
// met it again. Ranks let places of one rank include each other; a circle
// among them would still tie them into one.
std::vector<std::string> circles(const std::vector<Edge>& edges) {
  std::map<std::string, std::vector<std::string>> next;
  for (const auto& [from, to] : edges) next[from].push_back(to);
  std::map<std::string, int> state;  // 1 on the walk's path, 2 done
  std::vector<std::string> path;
  std::set<std::string> found;
  const auto walk = [&](const auto& self, const std::string& place) -> void {
    state[place] = 1;
    path.push_back(place);
    for (const std::string& to : next[place]) {
      if (state[to] == 1) {
        std::string circle;
        for (auto it = std::find(path.begin(), path.end(), to); it != path.end(); ++it) circle += *it + " -> ";
        found.insert(circle + to);
      } else if (state[to] == 0) {
        self(self, to);
      }
    }
    path.pop_back();
    state[place] = 2;
  };
  for (const auto& [place, _] : next) {
    if (state[place] == 0) walk(walk, place);
  }
  return {found.begin(), found.end()};
}

TEST(IncludeLayers, EveryFileHasALayer) {
  for (const Source& source : sources()) EXPECT_TRUE(layer_of(source.name)) << source.name;
}

TEST(IncludeLayers, NoIncludePointsUp) { EXPECT_THAT(upward_includes(), ::testing::IsEmpty()); }

TEST(IncludeLayers, NoPlacesIncludeEachOtherInACircle) { EXPECT_THAT(circles(place_edges()), ::testing::IsEmpty()); }

TEST(IncludeLayers, ACircleIsNamedByItsPlaces) {
  EXPECT_THAT(circles({{"ask", "semantic"}, {"semantic", "ask"}, {"semantic", "model_server"}}),
              ::testing::ElementsAre("ask -> semantic -> ask"));
  EXPECT_THAT(circles({{"a", "b"}, {"b", "c"}, {"c", "a"}, {"c", "d"}}), ::testing::ElementsAre("a -> b -> c -> a"));
  EXPECT_THAT(circles({{"markdown", "tables"}, {"agents", "search"}}), ::testing::IsEmpty());
}

TEST(IncludeLayers, OnlyQuotedIncludesAreRead) {
  EXPECT_EQ(quoted_include(R"(#include "database/links.h")"), "database/links.h");
  EXPECT_EQ(quoted_include(" \t#  include\t\"text/utf8.h\" // why"), "text/utf8.h");
  for (std::string_view other : {"#include <vector>", "// #include \"main/app_state.h\"", "#includes \"x.h\"",
                                 "#include\"x.h\"", "#include \"\"", "#include \"open", "#define include \"x.h\""}) {
    EXPECT_EQ(quoted_include(other), std::nullopt) << other;
  }
}

}  // namespace

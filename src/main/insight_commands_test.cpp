// The vault-insight commands through the real dispatcher over a fresh
// database: saved searches, the link graph, writing activity, vault health,
// tag rename, notes of this day and the trash purge.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "testing/failing_writes.h"
#include "testing/fixed_time.h"
#include "testing/note_builders.h"
#include "testing/sql.h"
#include "base/format.h"

namespace app {
namespace {

using testing_support::count;
using testing_support::fail_writes;
using testing_support::instant;
using testing_support::run_sql;
using testing_support::texts;

// What a test wants of one note. All but the title have defaults, so a case names only the fields
// it is about, in the order of declaration as designated initializers require.
struct NoteFields {
  std::string title;
  std::optional<std::string> folder = std::nullopt;
  std::vector<std::string> tags = {};
  bool favorite = false;
  std::string updated_at = "2026-01-01T00:00:00Z";
  std::string created_at = "2025-01-01T00:00:00Z";
  std::optional<std::string> deleted_at = std::nullopt;
  std::vector<std::string> aliases = {};
  std::vector<std::string> blocks = {};
};

// Builders for the rows the commands read. Notes, blocks, folders and tasks go in through the
// database layer, links and trash dates by plain SQL, so a test can set up states such as a link
// into the trash.
class InsightCommands : public CommandTest {
 protected:
  void add(const std::string& id, const NoteFields& fields) {
    db::Document d = testing_support::note(id, fields.title, fields.updated_at);
    d.folder_id = fields.folder;
    d.tags = fields.tags;
    d.is_favorite = fields.favorite;
    d.created_at = fields.created_at;
    d.aliases = fields.aliases;
    ASSERT_TRUE(db().insert_document(d));
    // The date is stored as given, so a test can use text that is no date, like "last week".
    if (fields.deleted_at)
      run_sql(db(), "UPDATE documents SET deleted_at = ?2 WHERE id = ?1", {id, *fields.deleted_at});
    for (std::size_t i = 0; i < fields.blocks.size(); ++i) {
      ASSERT_TRUE(db().insert_block(
          testing_support::block(id + "-" + std::to_string(i), id, fields.blocks[i], static_cast<std::int32_t>(i))));
    }
  }
  void link(const std::string& source, const std::string& target) {
    // The id joins both ends, such as "a>b", so different pairs get different ids.
    run_sql(db(), "INSERT INTO links (id, source_document_id, target_document_id, created_at) VALUES (?1, ?2, ?3, 't')",
            {source + ">" + target, source, target});
  }
  void folder(const std::string& id, std::optional<std::string> parent) {
    // The foreign key on the parent is enforced, so a parent has to be added before its children.
    ASSERT_TRUE(db().insert_folder({.id = id, .name = id, .parent_id = std::move(parent), .created_at = "t"}));
  }
  void task(const std::string& id, std::vector<std::string> tags, std::optional<std::string> note = std::nullopt) {
    ASSERT_TRUE(db().insert_task({.id = id,
                                  .title = id,
                                  .document_id = std::move(note),
                                  .tags = std::move(tags),
                                  .created_at = "2026-01-01T00:00:00Z"}));
  }
  void fix_clock(std::string_view at) {
    const text::TimePoint t = instant(at);
    // The lambda holds its own copy of the time, so the clock stands still until the next
    // fix_clock().
    state_->clock = [t] { return t; };
  }
  // The ids of the objects of a list, in order.
  static std::vector<std::string> ids_of(const json::Value& list) {
    std::vector<std::string> out;
    for (const json::Value& v : list.as_array()) out.push_back(text_of(v, "id"));
    return out;
  }
  std::vector<std::string> tags_of(std::string_view table, std::string_view id) {
    // A table name cannot be bound as a parameter, so it is spliced in. The result is the stored
    // JSON text, so the spelling and order of the tags are compared exactly.
    return texts(db(), "SELECT tags FROM " + std::string(table) + " WHERE id = ?1", {id});
  }
};

// ---- Saved searches --------------------------------------------------------

TEST_F(InsightCommands, SavedSearchRules) {
  // Blanks around the name and the query are trimmed before they are stored.
  const json::Value saved = ok("save_search", R"({"name":"  Weekly review  ","query":"  tag:work  "})");
  EXPECT_EQ(text_of(saved, "name"), "Weekly review");
  EXPECT_EQ(text_of(saved, "query"), "tag:work");
  EXPECT_EQ(text_of(saved, "id").size(), 36u);
  EXPECT_TRUE(text::parse_rfc3339(text_of(saved, "created_at")));

  // Eighty of these are 160 bytes in UTF-8. That they are accepted shows the limit counts
  // characters, not bytes.
  const std::string eighty_accents = [] {
    std::string s;
    for (int i = 0; i < 80; ++i) s += "é";
    return s;
  }();
  // The first row leaves both fields empty and hears about the name, so the name is checked before
  // the query. A name of blanks counts as empty, and 81 characters is one too many.
  const struct {
    std::string args;
    std::string answer;
  } refusals[] = {
      {R"({"name":"","query":""})", "Give the saved search a name."},
      {R"({"name":" \t ","query":"x"})", "Give the saved search a name."},
      {R"({"name":")" + std::string(81, 'n') + R"(","query":"x"})", "That name is too long (80 characters max)."},
      {R"({"name":"n","query":"   "})", "Search for something first, then save it."},
      {R"({"name":"weekly REVIEW","query":"x"})", "A saved search with that name already exists."},
      {R"({"name":"WEEKLY review","query":"x"})", "A saved search with that name already exists."},
  };
  for (const auto& r : refusals) EXPECT_EQ(err("save_search", r.args), r.answer) << r.args;
  EXPECT_EQ(text_of(ok("save_search", R"({"name":")" + std::string(80, 'n') + R"(","query":"x"})"), "name").size(),
            80u);
  EXPECT_EQ(text_of(ok("save_search", R"({"name":")" + eighty_accents + R"(","query":"x"})"), "name"), eighty_accents);
  // Only ASCII letters fold: these two are different names.
  ok("save_search", R"({"name":"Été","query":"x"})");
  ok("save_search", R"({"name":"été","query":"x"})");
  // Weekly review, the eighty n's, the eighty accents, Été and été; none of the refused calls left
  // a row.
  EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM saved_searches"), 5);
  EXPECT_EQ(err("save_search", R"({"name":"n"})"),
            "invalid args `query` for command `save_search`: command save_search missing required key query");
}

TEST_F(InsightCommands, FiftySavedSearchesAtMostAndTheClashIsToldFirst) {
  // 49 here and one more below fill the limit of 50 exactly, so the next new name is refused.
  for (int i = 0; i < 49; ++i) ok("save_search", R"({"name":"search )" + std::to_string(i) + R"(","query":"q"})");
  ok("save_search", R"({"name":"Fiftieth","query":"q"})");
  EXPECT_EQ(err("save_search", R"({"name":"one more","query":"q"})"), "You can keep up to 50 saved searches.");
  // The list is full and the name is taken. The name is reported, so that check has to run before
  // the count.
  EXPECT_EQ(err("save_search", R"({"name":"FIFTIETH","query":"q"})"), "A saved search with that name already exists.");
  EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM saved_searches"), 50);
}

TEST_F(InsightCommands, SavedSearchesListByNameAndDeleteOnce) {
  // In byte order Banana would come first, as capitals sort before small letters. The expected
  // list, with apple first, shows that the order ignores case.
  for (const char* name : {"cherry", "apple", "Banana"}) {
    ok("save_search", R"({"name":")" + std::string(name) + R"(","query":"q"})");
  }
  const json::Value list = ok("list_saved_searches");
  std::vector<std::string> names;
  for (const json::Value& s : list.as_array()) names.push_back(text_of(s, "name"));
  EXPECT_EQ(names, (std::vector<std::string>{"apple", "Banana", "cherry"}));
  const std::string id = text_of(list.as_array()[0], "id");
  // The answer is the number of rows removed, so deleting the same id again gives 0 and no error.
  EXPECT_EQ(call("delete_saved_search", id_args("id", id)), R"({"ok":1})");
  EXPECT_EQ(call("delete_saved_search", id_args("id", id)), R"({"ok":0})");

  run_sql(db(), "ALTER TABLE saved_searches RENAME TO gone");
  EXPECT_EQ(err("list_saved_searches"), "Failed to list saved searches: no such table: saved_searches");
  EXPECT_EQ(err("delete_saved_search", id_args("id", id)),
            "Failed to delete the saved search: no such table: saved_searches");
  EXPECT_EQ(err("save_search", R"({"name":"n","query":"q"})"),
            "Failed to save the search: no such table: saved_searches");
}

// ---- Link graph ------------------------------------------------------------

class GraphCommands : public InsightCommands {
 protected:
  // Folders top > mid > low and other; notes newest first a..g.
  //   a (top, Work, favourite) -> b (mid) -> c (low, work) -> d (root)
  //   e (other, favourite) alone; f (root) -> trashed t; g (root) alone
  void SetUp() override {
    folder("top", std::nullopt);
    folder("mid", "top");
    folder("low", "mid");
    folder("other", std::nullopt);
    // The falling updated_at values fix the order a to g that the expected lists rely on. The tag
    // is spelled Work, WORK and, in d, with a leading blank, to show which spellings a filter
    // matches.
    add("a", {.title = "A", .folder = "top", .tags = {"Work"}, .favorite = true, .updated_at = "2026-01-07"});
    add("b", {.title = "B", .folder = "mid", .tags = {"idea"}, .updated_at = "2026-01-06"});
    add("c", {.title = "C", .folder = "low", .tags = {"WORK"}, .updated_at = "2026-01-05"});
    add("d", {.title = "D", .tags = {" work"}, .updated_at = "2026-01-04"});
    add("e", {.title = "E", .folder = "other", .favorite = true, .updated_at = "2026-01-03"});
    add("f", {.title = "F", .updated_at = "2026-01-02"});
    add("g", {.title = "G", .updated_at = "2026-01-01"});
    add("t", {.title = "T", .deleted_at = "2026-01-01T00:00:00Z"});
    link("a", "b");
    link("b", "c");
    link("c", "d");
    // The target is in the trash: the row counts in the totals but is never drawn.
    link("f", "t");
  }
  std::vector<std::string> nodes(std::string_view filter) {
    // The ids keep the order of the reply, so the comparisons check the order as well as the
    // selection.
    return ids_of(*ok("get_graph_view", R"({"filter":)" + std::string(filter) + "}").find("nodes"));
  }
};

TEST_F(GraphCommands, GraphDataIsEveryLiveNoteAndEveryLinkRow) {
  const json::Value data = ok("get_graph_data");
  // The reply is a pair: first the notes as [id, title, folder], then the links as [source,
  // target].
  ASSERT_EQ(data.as_array().size(), 2u);
  EXPECT_EQ(data.as_array()[0].as_array().size(), 7u);
  EXPECT_EQ(data.as_array()[1].as_array().size(), 4u);
  // The note in the trash is missing from the notes, not from the links.
  const std::string text = call("get_graph_data");
  EXPECT_NE(text.find(R"(["g","G",null])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"(["a","A","top"])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"(["f","t"])"), std::string::npos) << text;
  EXPECT_EQ(text.find(R"(["t","T")"), std::string::npos) << text;
}

TEST_F(GraphCommands, TheWholeViewAndItsTotals) {
  // A focus without a depth does not narrow anything. The totals say four links while three are
  // listed, because the link from f to the trashed note is counted but not shown.
  EXPECT_EQ(call("get_graph_view", R"({"filter":{"focus":"c"}})"),
            R"({"ok":{"nodes":[)"
            R"({"id":"a","title":"A","folder_id":"top","tags":["Work"],"is_favorite":true},)"
            R"({"id":"b","title":"B","folder_id":"mid","tags":["idea"],"is_favorite":false},)"
            R"({"id":"c","title":"C","folder_id":"low","tags":["WORK"],"is_favorite":false},)"
            R"({"id":"d","title":"D","folder_id":null,"tags":[" work"],"is_favorite":false},)"
            R"({"id":"e","title":"E","folder_id":"other","tags":[],"is_favorite":true},)"
            R"({"id":"f","title":"F","folder_id":null,"tags":[],"is_favorite":false},)"
            R"({"id":"g","title":"G","folder_id":null,"tags":[],"is_favorite":false}],)"
            R"("links":[{"source":"a","target":"b"},{"source":"b","target":"c"},{"source":"c","target":"d"}],)"
            R"("total_nodes":7,"total_links":4}})");
  EXPECT_EQ(call("get_graph_view"), call("get_graph_view", R"({"filter":null})"));
  EXPECT_EQ(call("get_graph_view"), call("get_graph_view", R"({"filter":{}})"));
  // The filter may also be an array of its fields by position, so an empty array is a filter with
  // nothing set.
  EXPECT_EQ(call("get_graph_view"), call("get_graph_view", R"({"filter":[]})"));
  // Only two notes are left after this filter, yet the totals still describe the whole vault.
  const json::Value narrow = ok("get_graph_view", R"({"filter":{"orphans_only":true}})");
  EXPECT_EQ(narrow.find("total_nodes")->as_uint(), 7u);
  EXPECT_EQ(narrow.find("total_links")->as_uint(), 4u);
}

TEST_F(GraphCommands, Filters) {
  // A folder brings its sub-folders along. Tags match without regard to case and one match is
  // enough, but blanks count: " work" of d is not found by "work". Links are walked in both
  // directions, so focus b with depth 1 reaches a and c. Depth 0 or an empty focus switches the
  // walk off. A focus that the other filters drop leaves nothing, as with d and the tag work. In
  // the positional form the last two places are focus and depth.
  const struct {
    const char* filter;
    std::vector<std::string> nodes;
  } cases[] = {
      {R"({"folder_id":"top"})", {"a", "b", "c"}},
      {R"({"folder_id":"low"})", {"c"}},
      {R"({"folder_id":"nowhere"})", {}},
      {R"({"folder_id":""})", {"a", "b", "c", "d", "e", "f", "g"}},
      {R"({"tags":["work"]})", {"a", "c"}},
      {R"({"tags":["WORK","idea"]})", {"a", "b", "c"}},
      {R"({"favorites_only":true})", {"a", "e"}},
      {R"({"favorites_only":true,"folder_id":"top"})", {"a"}},
      // f links only to a trashed note: still no orphan.
      {R"({"orphans_only":true})", {"e", "g"}},
      {R"({"focus":"b","depth":1})", {"a", "b", "c"}},
      {R"({"focus":"a","depth":2})", {"a", "b", "c"}},
      {R"({"focus":"a","depth":10})", {"a", "b", "c", "d"}},
      {R"({"focus":"a","depth":0})", {"a", "b", "c", "d", "e", "f", "g"}},
      {R"({"focus":"","depth":2})", {"a", "b", "c", "d", "e", "f", "g"}},
      {R"({"focus":"nobody","depth":2})", {}},
      // The walk passes only through kept notes: d is reached through c only.
      {R"({"focus":"a","depth":4,"folder_id":"top"})", {"a", "b", "c"}},
      {R"({"focus":"d","depth":4,"tags":["work"]})", {}},
      {R"({"focus":"g","depth":3,"orphans_only":true})", {"g"}},
      {R"([["idea"],null,false,false,"b",1])", {"b"}},
      {R"({"depth":2,"unknown":5})", {"a", "b", "c", "d", "e", "f", "g"}},
  };
  for (const auto& c : cases) EXPECT_EQ(nodes(c.filter), c.nodes) << c.filter;
  // Only the links between shown notes are shown.
  const json::Value view = ok("get_graph_view", R"({"filter":{"focus":"b","depth":1}})");
  EXPECT_EQ(json::to_text(*view.find("links")), R"([{"source":"a","target":"b"},{"source":"b","target":"c"}])");
}

TEST_F(GraphCommands, FilterRefusals) {
  // Null is refused for tags, flags and depth, though folder_id and focus accept it. 4294967296 is
  // one more than 32 bits hold, and the array has seven entries where the filter has six fields.
  for (const char* filter :
       {R"({"tags":null})", R"({"favorites_only":null})", R"({"depth":null})", R"({"depth":-1})", R"({"depth":2.5})",
        R"({"depth":4294967296})", R"([[],null,false,false,null,0,7])", R"("a")", "5"}) {
    const std::string message = err("get_graph_view", R"({"filter":)" + std::string(filter) + "}");
    EXPECT_TRUE(message.starts_with("invalid args `filter` for command `get_graph_view`: ")) << filter << message;
  }
  EXPECT_EQ(err("get_graph_view", R"({"filter":"a"})"),
            "invalid args `filter` for command `get_graph_view`: invalid type: string \"a\", expected struct "
            "GraphFilter");
  // The largest depth that fits is accepted, and without a focus it has no effect, so all seven
  // notes remain.
  EXPECT_EQ(nodes(R"({"depth":4294967295,"folder_id":null,"focus":null})").size(), 7u);
}

TEST_F(GraphCommands, ReadFailures) {
  // The breakages add up, and that shows the order of reading: with folders gone, a view without a
  // folder filter still gets as far as the links, and with links and documents both gone the notes
  // fail first.
  run_sql(db(), "ALTER TABLE folders RENAME TO gone_folders");
  EXPECT_EQ(err("get_graph_view", R"({"filter":{"folder_id":"top"}})"),
            "Failed to build the graph: Failed to resolve the folder: no such table: folders");
  run_sql(db(), "ALTER TABLE links RENAME TO gone_links");
  EXPECT_EQ(err("get_graph_view"), "Failed to build the graph: Failed to load links: no such table: links");
  EXPECT_EQ(err("get_graph_data"), "Failed to get links: no such table: links");
  run_sql(db(), "ALTER TABLE documents RENAME TO gone_documents");
  EXPECT_EQ(err("get_graph_view"), "Failed to build the graph: Failed to load notes: no such table: documents");
  EXPECT_EQ(err("get_graph_data"), "Failed to get documents: no such table: documents");
}

// ---- Writing activity --------------------------------------------------------

class ActivityCommands : public InsightCommands {
 protected:
  void wrote(const std::string& day, int notes) {
    for (int i = 0; i < notes; ++i) {
      // One row stands for one note on one day, so `notes` rows under different ids make that
      // day's count. No such notes are stored.
      run_sql(db(), "INSERT INTO writing_activity (day, document_id) VALUES (?1, ?2)", {day, "n" + std::to_string(i)});
    }
  }
  // (first day, number of days, current streak, longest streak, today, busiest, weeks)
  std::string summary(std::string_view args) {
    const json::Value a = ok("get_writing_activity", args);
    const auto& days = a.find("days")->as_array();
    const auto number = [&](std::string_view key) { return json::to_text(*a.find(key)); };
    // The guard on empty days keeps front() from being called on an empty array.
    return ov::format("{} {} cur={} long={} today={} busiest={} weeks={}",
                      days.empty() ? "" : text_of(days.front(), "day"), days.size(), number("current_streak"),
                      number("longest_streak"), number("today"), number("busiest"), number("weeks"));
  }
};

TEST_F(ActivityCommands, TheGridEndsWithTheUtcToday) {
  // Wednesday 2026-03-11, late in the UTC day: the tests run where it is
  // already the next day locally, which must not count.
  fix_clock("2026-03-11T23:30:00Z");
  // The grid starts on a Monday and its last week stops at today. With two weeks that is 7 + 3 =
  // 10 days from 2026-03-02, and with the default of 26 it is 25 * 7 + 3 = 178. Values below 1
  // become 1 and 60 becomes 53, which gives 52 * 7 + 3 = 367 days.
  const struct {
    const char* args;
    const char* summary;
  } cases[] = {
      {"{}", "2025-09-15 178 cur=0 long=0 today=0 busiest=0 weeks=26"},
      {R"({"weeks":null})", "2025-09-15 178 cur=0 long=0 today=0 busiest=0 weeks=26"},
      {R"({"weeks":2})", "2026-03-02 10 cur=0 long=0 today=0 busiest=0 weeks=2"},
      {R"({"weeks":0})", "2026-03-09 3 cur=0 long=0 today=0 busiest=0 weeks=1"},
      {R"({"weeks":-5})", "2026-03-09 3 cur=0 long=0 today=0 busiest=0 weeks=1"},
      {R"({"weeks":60})", "2025-03-10 367 cur=0 long=0 today=0 busiest=0 weeks=53"},
  };
  for (const auto& c : cases) EXPECT_EQ(summary(c.args), c.summary) << c.args;
  const json::Value a = ok("get_writing_activity", R"({"weeks":1})");
  EXPECT_EQ(json::to_text(*a.find("days")),
            R"([{"day":"2026-03-09","notes":0},{"day":"2026-03-10","notes":0},{"day":"2026-03-11","notes":0}])");
  fix_clock("2026-03-09T00:00:00Z");  // a Monday
  // On a Monday the current week has a single day; on the Sunday below it has all seven.
  EXPECT_EQ(summary(R"({"weeks":1})"), "2026-03-09 1 cur=0 long=0 today=0 busiest=0 weeks=1");
  fix_clock("2026-03-15T12:00:00Z");  // a Sunday
  EXPECT_EQ(summary(R"({"weeks":1})"), "2026-03-09 7 cur=0 long=0 today=0 busiest=0 weeks=1");
  // A number written with a fraction is refused even when it is whole.
  EXPECT_EQ(
      err("get_writing_activity", R"({"weeks":4.0})"),
      "invalid args `weeks` for command `get_writing_activity`: invalid type: floating point `4.0`, expected i64");
  EXPECT_EQ(err("get_writing_activity", R"({"weeks":"4"})"),
            "invalid args `weeks` for command `get_writing_activity`: invalid type: string \"4\", expected i64");
}

TEST_F(ActivityCommands, Streaks) {
  fix_clock("2026-03-11T08:00:00Z");
  // The grid of two weeks runs from 2026-03-02 to 2026-03-11. In the third case the empty 10th
  // parts two written days, so both streaks are 1. The long run covers 13 days, but the three
  // before the grid drop out and 10 remain.
  const struct {
    std::vector<std::pair<std::string, int>> rows;
    const char* summary;
  } cases[] = {
      // Today empty, the two days before written: the streak runs from yesterday.
      {{{"2026-03-10", 1}, {"2026-03-09", 2}}, "2026-03-02 10 cur=2 long=2 today=0 busiest=2 weeks=2"},
      // Today and yesterday empty: no current streak, whatever came before.
      {{{"2026-03-09", 1}, {"2026-03-08", 1}}, "2026-03-02 10 cur=0 long=2 today=0 busiest=1 weeks=2"},
      {{{"2026-03-11", 3}, {"2026-03-09", 3}}, "2026-03-02 10 cur=1 long=1 today=3 busiest=3 weeks=2"},
      // A run that began before the grid counts from the grid's first day.
      {{{"2026-02-27", 1},
        {"2026-02-28", 1},
        {"2026-03-01", 1},
        {"2026-03-02", 1},
        {"2026-03-03", 1},
        {"2026-03-04", 1},
        {"2026-03-05", 1},
        {"2026-03-06", 1},
        {"2026-03-07", 1},
        {"2026-03-08", 1},
        {"2026-03-09", 1},
        {"2026-03-10", 1},
        {"2026-03-11", 1}},
       "2026-03-02 10 cur=10 long=10 today=1 busiest=1 weeks=2"},
      // Days after today (a clock set back) and text that is no date are not counted.
      {{{"2026-03-12", 5}, {"2026-3-11", 4}, {"someday", 4}}, "2026-03-02 10 cur=0 long=0 today=0 busiest=0 weeks=2"},
  };
  for (const auto& c : cases) {
    // Rows of the case before would otherwise lengthen its streaks and raise its counts.
    run_sql(db(), "DELETE FROM writing_activity");
    for (const auto& [day, notes] : c.rows) wrote(day, notes);
    EXPECT_EQ(summary(R"({"weeks":2})"), c.summary) << c.summary;
  }
  run_sql(db(), "ALTER TABLE writing_activity RENAME TO gone");
  EXPECT_EQ(err("get_writing_activity"), "Could not read your writing activity: no such table: writing_activity");
}

// ---- Vault health ----------------------------------------------------------

TEST_F(InsightCommands, HealthOfAnEmptyVault) {
  EXPECT_EQ(call("get_vault_health"),
            R"({"ok":{"stats":{"notes":0,"words":0,"links":0,"broken_links":0,"orphans":0,"empty":0,"duplicates":0,)"
            R"("tags":0},"broken":[],"orphans":[],"empty":[],"duplicates":[]}})");
}

TEST_F(InsightCommands, HealthListsAndCounts) {
  add("plan1", {.title = "Plan",
                .tags = {"#Work", "idea"},
                .updated_at = "u1",
                .blocks = {"See [[Goals|my goals]] and [[goals#Top]].", "[[Missing]] [[missing]] [[Missing]]"}});
  add("plan2",
      {.title = " plan ", .tags = {" WORK "}, .updated_at = "u2", .aliases = {"Goals"}, .blocks = {"[[PLAN]]"}});
  add("goals",
      {.title = "Goals", .tags = {"# work"}, .updated_at = "u3", .blocks = {"```", "[[goals]] inside code ```"}});
  // A link ends at the first ]] after its opening, so "[[a [[b]]" has the target "a [[b". The last
  // one never closes and is no link. A note titled Gone exists, but only in the trash, so that
  // link is broken. The alias Me points back at the note itself, which does not save it from being
  // an orphan.
  add("self", {.title = "Self", .updated_at = "u4", .aliases = {"Me"}, .blocks = {"[[Me]] [[a [[b]] [[Gone]] [[open"}});
  add("blank", {.title = "A long title of a blank note", .updated_at = "u5", .blocks = {" \n\t", ""}});
  add("bare", {.title = "Bare", .updated_at = "u6"});
  // Blocks are joined by a line break before links are read, so this makes one link whose target
  // contains that break.
  add("split", {.title = "Split", .updated_at = "u7", .blocks = {"end [[Bro", "ken]] here"}});
  add("gone", {.title = "Gone", .deleted_at = "2026-01-01T00:00:00Z", .blocks = {"[[Bare]]"}});
  add("rowed", {.title = "Rowed", .updated_at = "u8", .blocks = {"[[Bare]] again"}});
  link("gone", "bare");    // ignored: one end is in the trash
  link("rowed", "plan1");  // with its text link to Bare: two pairs
  link("plan1", "goals");  // the same pair as the text's [[Goals]]

  const json::Value report = ok("get_vault_health");
  // The four links are plan1 to goals, plan2 to plan1, rowed to plan1 and rowed to bare. Words are
  // split at blanks: 8 in plan1, 1 in plan2, 5 in goals, 5 in self, 4 in split and 2 in rowed make
  // 25. Broken links count the pairs of note and target, so Missing, used twice, adds one.
  EXPECT_TRUE(call("get_vault_health")
                  .starts_with(R"({"ok":{"stats":{"notes":8,"words":25,"links":4,"broken_links":5,"orphans":3,)"
                               R"("empty":2,"duplicates":1,"tags":3},"broken":[)"));
  std::vector<std::string> broken;
  for (const json::Value& b : report.find("broken")->as_array()) {
    broken.push_back(
        ov::format("{}:{}x{}", text_of(b, "source_id"), text_of(b, "target"), b.find("occurrences")->as_uint()));
  }
  // By the lower-cased target; Missing and missing of one note tie.
  ASSERT_EQ(broken.size(), 5u);
  EXPECT_EQ(std::vector(broken.begin(), broken.begin() + 3),
            (std::vector<std::string>{"self:a [[bx1", "split:Bro\nkenx1", "self:Gonex1"}));
  // Nothing fixes the order of these two, so the check must not depend on it.
  EXPECT_THAT(std::vector(broken.begin() + 3, broken.end()),
              ::testing::UnorderedElementsAre("plan1:Missingx2", "plan1:missingx1"));
  EXPECT_EQ(ids_of(*report.find("orphans")), (std::vector<std::string>{"self", "blank", "split"}));
  EXPECT_EQ(ids_of(*report.find("empty")), (std::vector<std::string>{"blank", "bare"}));
  // Titles are compared without case or outer blanks, which makes " plan " a duplicate of Plan.
  // The group takes the title of its first note, while each note keeps its own spelling.
  EXPECT_EQ(json::to_text(report.find("duplicates")->as_array()),
            R"([{"notes":[{"aliases":[],"id":"plan1","title":"Plan","updated_at":"u1"},)"
            R"({"aliases":["Goals"],"id":"plan2","title":" plan ","updated_at":"u2"}],"title":"Plan"}])");

  run_sql(db(), "ALTER TABLE links RENAME TO gone_links");
  EXPECT_EQ(err("get_vault_health"), "Failed to inspect the vault: no such table: links");
}

TEST_F(InsightCommands, HealthJoinsANotesBlocksInPositionOrder) {
  add("goals", {.title = "Goals", .blocks = {"text"}});
  add("src", {.title = "Source"});
  // Stored out of order: the text is "start [[" then "Goals]] end".
  ASSERT_TRUE(db().insert_block(testing_support::block("second", "src", "Goals]] end", 1)));
  // Position 0 is stored last. In the order of storing, the ]] would come before its [[ and there
  // would be no link.
  ASSERT_TRUE(db().insert_block(testing_support::block("first", "src", "start [[", 0)));
  const json::Value report = ok("get_vault_health");
  // The link is found although a line break precedes Goals in its target. The words are "text",
  // then "start", "[[", "Goals]]" and "end", so 5. A parsed value prints its keys alphabetically,
  // unlike the raw reply.
  EXPECT_EQ(json::to_text(*report.find("stats")),
            R"({"broken_links":0,"duplicates":0,"empty":0,"links":1,"notes":2,"orphans":0,"tags":0,"words":5})");
}

// ---- Tags, this day, trash ------------------------------------------------

TEST_F(InsightCommands, RenameATagAcrossNotesAndTasks) {
  // The first three are one tag once the #, the blanks and the case are ignored, so they shrink to
  // one entry. Workshop stays, because only whole tags match.
  add("n1", {.title = "One", .tags = {"work", "#Work", "  WORK  ", "Workshop"}, .updated_at = "2026-01-01T00:00:00Z"});
  add("n2", {.title = "Two", .tags = {"Idea", "idea"}});
  add("n3", {.title = "Three", .tags = {"a", "b"}, .deleted_at = "2026-01-02T00:00:00Z"});
  add("n4", {.title = "Four", .tags = {"Workshop"}});
  task("t1", {"work", "später"});
  task("t2", {"other"});

  // Every list that holds a duplicate is rewritten, whatever the tag.
  EXPECT_EQ(call("rename_tag", R"({"from":"Work","to":"Projects"})"), R"({"ok":{"documents":2,"tasks":1}})");
  EXPECT_EQ(tags_of("documents", "n1"), std::vector<std::string>{R"(["Projects","Workshop"])"});
  EXPECT_EQ(tags_of("documents", "n2"), std::vector<std::string>{R"(["Idea"])"});
  EXPECT_EQ(tags_of("tasks", "t1"), std::vector<std::string>{R"(["Projects","später"])"});
  // A rename must not make the note look freshly edited.
  EXPECT_EQ(texts(db(), "SELECT updated_at FROM documents WHERE id = 'n1'"),
            std::vector<std::string>{"2026-01-01T00:00:00Z"});
  // Trashed notes change too; the copy a rename makes is dropped.
  EXPECT_EQ(call("rename_tag", R"({"from":"a","to":"b"})"), R"({"ok":{"documents":1,"tasks":0}})");
  EXPECT_EQ(tags_of("documents", "n3"), std::vector<std::string>{R"(["b"])"});

  // None of these changes a row: the tag is already spelled that way, the new name is empty, the
  // old name is empty once # and blanks are gone, or no list has it.
  for (const char* args : {R"({"from":"projects","to":"Projects"})", R"({"from":"Projects","to":""})",
                           R"({"from":" # ","to":"x"})", R"({"from":"nothing here","to":"x"})"}) {
    EXPECT_EQ(call("rename_tag", args), R"({"ok":{"documents":0,"tasks":0}})") << args;
  }
  // No `to`: the tag goes.
  EXPECT_EQ(call("rename_tag", R"({"from":"#projects","to":null})"), R"({"ok":{"documents":1,"tasks":1}})");
  EXPECT_EQ(tags_of("documents", "n1"), std::vector<std::string>{R"(["Workshop"])"});
  // The key is left out here and null above, with the same effect. Both n1 and n4 still carry
  // Workshop, hence 2.
  EXPECT_EQ(call("rename_tag", R"({"from":"workshop"})"), R"({"ok":{"documents":2,"tasks":0}})");
  EXPECT_EQ(tags_of("tasks", "t1"), std::vector<std::string>{R"(["später"])"});
}

TEST_F(InsightCommands, ATagRenameThatFailsChangesNothing) {
  add("n1", {.title = "One", .tags = {"work"}});
  task("t1", {"work"});
  // The failure is planted in tasks, yet the notes are checked too: notes and tasks must change
  // together or not at all, whichever is written first.
  fail_writes(db(), "tasks", "UPDATE", "1", "disk full");
  EXPECT_EQ(err("rename_tag", R"({"from":"work","to":"job"})"), "Failed to rename the tag: disk full");
  EXPECT_EQ(tags_of("documents", "n1"), std::vector<std::string>{R"(["work"])"});
  EXPECT_EQ(tags_of("tasks", "t1"), std::vector<std::string>{R"(["work"])"});
}

TEST_F(InsightCommands, NotesOfThisDay) {
  // One second before midnight still belongs to the 7th, while `other` falls exactly on the start
  // of the 8th and stays out.
  add("late", {.title = "Late", .created_at = "2026-05-07T23:59:59Z"});
  add("old", {.title = "Old", .created_at = "2019-05-07T08:00:00Z"});
  add("leap", {.title = "Leap", .created_at = "2024-02-29T08:00:00Z"});
  add("other", {.title = "Other", .created_at = "2026-05-08T00:00:00Z"});
  add("binned", {.title = "Binned", .created_at = "2020-05-07T00:00:00Z", .deleted_at = "2026-01-01T00:00:00Z"});
  // The oldest year comes first, and the note in the trash is left out.
  EXPECT_EQ(ids_of(ok("list_on_this_day", R"({"month":5,"day":7})")), (std::vector<std::string>{"old", "late"}));
  EXPECT_EQ(ids_of(ok("list_on_this_day", R"({"month":2,"day":29})")), std::vector<std::string>{"leap"});
  // Dates that cannot exist give an empty list, not an error.
  for (const char* args : {R"({"month":2,"day":30})", R"({"month":13,"day":7})", R"({"month":5,"day":0})"}) {
    EXPECT_EQ(call("list_on_this_day", args), R"({"ok":[]})") << args;
  }
  EXPECT_EQ(err("list_on_this_day", R"({"month":5.0,"day":7})"),
            "invalid args `month` for command `list_on_this_day`: invalid type: floating point `5.0`, expected u32");
  EXPECT_TRUE(err("list_on_this_day", R"({"month":-1,"day":7})")
                  .starts_with("invalid args `month` for command `list_on_this_day`: "));
  run_sql(db(), "ALTER TABLE documents RENAME TO gone");
  EXPECT_EQ(err("list_on_this_day", R"({"month":5,"day":7})"),
            "Failed to load this day in history: no such table: documents");
  // The table is still gone, so an empty answer here means that an impossible date is turned away
  // before the database is read.
  EXPECT_EQ(call("list_on_this_day", R"({"month":0,"day":7})"), R"({"ok":[]})");
}

TEST_F(InsightCommands, PurgeTrashByAge) {
  fix_clock("2026-03-31T12:00:00Z");
  // Exactly 30 days before the fixed clock, so the default purge takes it. The next note is one
  // second short of 30 days and stays. The offset in cut1 makes it 12:00 UTC, exactly one day old.
  add("day30", {.title = "Thirty days", .deleted_at = "2026-03-01T12:00:00Z", .blocks = {"text"}});
  add("day29", {.title = "Twenty-nine days", .deleted_at = "2026-03-02T12:00:01Z"});
  add("cut1", {.title = "One day to the second", .deleted_at = "2026-03-30T14:00:00+02:00"});
  add("fresh", {.title = "Fresh", .deleted_at = "2026-03-31T11:00:00Z"});
  add("odd", {.title = "Odd time", .deleted_at = "last week"});
  add("ancient", {.title = "Ancient", .deleted_at = "2016-01-01T00:00:00Z"});
  add("live", {.title = "Live", .blocks = {"[[Thirty days]]"}});
  task("attached", {}, "day30");
  link("live", "day30");

  // Outside 1 to 3650 nothing is purged. 3651 must give 0 although `ancient` is old enough, which
  // tells a refused value from a purge that found nothing.
  for (const char* args : {R"({"days":0})", R"({"days":-1})", R"({"days":3651})"}) {
    EXPECT_EQ(call("purge_old_trash", args), R"({"ok":0})") << args;
  }
  EXPECT_EQ(call("purge_old_trash", R"({"days":3650})"), R"({"ok":1})");
  EXPECT_EQ(call("purge_old_trash"), R"({"ok":1})");
  // The purge takes along what belongs to the note: its blocks, the task attached to it and the
  // link from a live note.
  EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM documents WHERE id = 'day30'"), 0);
  EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM blocks WHERE document_id = 'day30'"), 0);
  EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM tasks WHERE id = 'attached'"), 0);
  EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM links"), 0);
  EXPECT_EQ(call("purge_old_trash", R"({"days":null})"), R"({"ok":0})");
  // day29 and cut1 go. `fresh` is an hour old, and `odd` stays because its time cannot be read as
  // a date.
  EXPECT_EQ(call("purge_old_trash", R"({"days":1})"), R"({"ok":2})");
  EXPECT_EQ(texts(db(), "SELECT id FROM documents ORDER BY id"), (std::vector<std::string>{"fresh", "live", "odd"}));

  fail_writes(db(), "documents", "DELETE", "1", "locked away");
  // The clock moves on so that `fresh` is old enough; without a note to delete, the planted
  // failure would not be reached.
  fix_clock("2026-05-31T12:00:00Z");
  EXPECT_EQ(err("purge_old_trash"), "Failed to purge the trash: locked away");
}

TEST_F(InsightCommands, NeedASignedInProfile) {
  state_->session.clear();
  for (const char* name :
       {"save_search", "list_saved_searches", "delete_saved_search", "get_graph_data", "get_graph_view",
        "get_writing_activity", "get_vault_health", "rename_tag", "list_on_this_day", "purge_old_trash"}) {
    // Several of these commands lack required arguments here, yet the answer is about signing in,
    // so the session is checked before the arguments are read.
    EXPECT_EQ(err(name, "{}"), "Sign in first.") << name;
  }
}

}  // namespace
}  // namespace app

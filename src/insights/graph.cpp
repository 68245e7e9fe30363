/*
 * Reads notes, links and folders from the database and turns them into either a raw graph or a
 * narrowed view. For the view, the totals are taken before anything is dropped; notes are then
 * removed in two passes, first by their own attributes and then by distance from a focus. Links
 * are picked last, so that each one kept has both ends among the remaining notes. Many sets and
 * maps here hold string views into the loaded lists, so those lists must outlive them and stay
 * unchanged while the views are in use.
 */
#include "insights/graph.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/try.h"
#include "database/core/json_columns.h"
#include "text/case.h"

namespace insights {
namespace {

db::StorageResult<LinkPair> map_link_pair(const db::Row& row) {
  LinkPair pair;
  OV_TRY(pair.source, row.text(0));
  OV_TRY(pair.target, row.text(1));
  return pair;
}

// Reads columns by position, so the SELECT in list_graph_nodes must keep the order id, title,
// folder_id, tags, is_favorite. Only the folder may be null.
db::StorageResult<GraphNode> map_graph_node(const db::Row& row) {
  GraphNode node;
  OV_TRY(node.id, row.text(0));
  OV_TRY(node.title, row.text(1));
  OV_TRY(node.folder_id, row.optional_text(2));
  OV_TRY(const std::string_view tags, row.text_view(3));
  // The tags are turned into the node's own strings while the row is still current; the view into
  // the row is not kept.
  node.tags = db::string_list_or_empty(tags);
  OV_TRY(node.is_favorite, row.flag(4));
  return node;
}

// The live notes as the note list orders them, with the columns a node needs:
// by the same plan, one sort of every note ("+" keeps SQLite off the index of
// change times), so notes changed at the same time come in the list's order.
db::StorageResult<std::vector<GraphNode>> list_graph_nodes(db::Database& database) {
  return database.locked([](db::Connection& conn) {
    return conn.query(
        "SELECT id, title, folder_id, tags, is_favorite FROM documents WHERE deleted_at IS NULL "
        "ORDER BY +updated_at DESC",
        {}, map_graph_node);
  });
}

struct FolderRow {
  std::string id;
  std::optional<std::string> parent_id;
};

// The folder and every folder below it, into `subtree`. An id no folder has
// is still in the set; a cycle in the parent links ends the walk without
// repeats.
db::StorageResult<void> folder_subtree(db::Database& database, const std::string& root,
                                       std::unordered_set<std::string>& subtree) {
  OV_TRY(const auto folders, database.locked([](db::Connection& conn) {
    return conn.query("SELECT id, parent_id FROM folders", {}, [](const db::Row& row) -> db::StorageResult<FolderRow> {
      FolderRow f;
      OV_TRY(f.id, row.text(0));
      OV_TRY(f.parent_id, row.optional_text(1));
      return f;
    });
  }));
  // Keys and values are views into `folders`, which stays constant until the walk ends. Folders
  // without a parent get no entry as a child, so they are reached only as the root.
  std::unordered_map<std::string_view, std::vector<std::string_view>> children;
  for (const FolderRow& f : folders) {
    if (f.parent_id) children[*f.parent_id].push_back(f.id);
  }
  subtree = {root};
  std::vector<std::string> walk{root};
  // Walks by index because `walk` grows inside the loop, which would invalidate iterators. With B
  // under A and C under B, starting at A, the list grows from A to A, B and then to A, B, C.
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const auto found = children.find(walk[i]);
    if (found == children.end()) continue;
    for (std::string_view child : found->second) {
      if (subtree.emplace(child).second) walk.emplace_back(child);
    }
  }
  return {};
}

// One matching tag is enough. `wanted` must already be in lower case, since only the note's side
// is lowered here.
bool has_wanted_tag(const GraphNode& node, const std::unordered_set<std::string>& wanted) {
  for (const std::string& tag : node.tags) {
    if (wanted.contains(text::to_lower(tag))) return true;
  }
  return false;
}

// The ids within `depth` link steps of `focus`, walking both link directions
// and only through `kept` notes; empty when the focus is not kept.
std::unordered_set<std::string_view> neighbourhood(const std::vector<LinkPair>& links,
                                                   const std::unordered_set<std::string_view>& kept,
                                                   std::string_view focus, std::uint32_t depth) {
  std::unordered_set<std::string_view> visited;
  if (!kept.contains(focus)) return visited;
  std::unordered_map<std::string_view, std::vector<std::string_view>> neighbours;
  for (const LinkPair& link : links) {
    // Dropping a link with an end outside `kept` is what stops a path from passing through a
    // filtered-out note.
    if (!kept.contains(link.source) || !kept.contains(link.target)) continue;
    neighbours[link.source].push_back(link.target);
    neighbours[link.target].push_back(link.source);
  }
  // Breadth first, so a note is first met at its shortest distance and can be marked visited when
  // queued. With links A-B and B-C, focus A and depth 1, B is queued at distance 1 and not
  // expanded, so C stays out.
  std::deque<std::pair<std::string_view, std::uint32_t>> queue{{focus, 0}};
  visited.insert(focus);
  while (!queue.empty()) {
    // A copy, not a reference, because pop_front destroys the queue's element on the next line.
    const auto [id, distance] = queue.front();
    queue.pop_front();
    if (distance >= depth) continue;
    const auto found = neighbours.find(id);
    if (found == neighbours.end()) continue;
    for (std::string_view next : found->second) {
      if (visited.insert(next).second) queue.emplace_back(next, distance + 1);
    }
  }
  return visited;
}

}  // namespace

db::StorageResult<std::vector<GraphNote>> list_graph_notes(db::Database& database) {
  return database.locked([](db::Connection& conn) {
    return conn.query("SELECT id, title, folder_id FROM documents WHERE deleted_at IS NULL", {},
                      [](const db::Row& row) -> db::StorageResult<GraphNote> {
                        GraphNote note;
                        OV_TRY(note.id, row.text(0));
                        OV_TRY(note.title, row.text(1));
                        OV_TRY(note.folder_id, row.optional_text(2));
                        return note;
                      });
  });
}

db::StorageResult<std::vector<LinkPair>> list_link_pairs(db::Database& database) {
  return database.locked([](db::Connection& conn) {
    return conn.query("SELECT source_document_id, target_document_id FROM links", {}, map_link_pair);
  });
}

// Stops at the first list that fails, so the links are not read when the notes could not be.
ov::Outcome<GraphData> read_graph_data(db::Database& database) {
  GraphData data;
  OV_TRY(data.notes, ov::with_prefix("Failed to get documents: ", list_graph_notes(database)));
  OV_TRY(data.links, ov::with_prefix("Failed to get links: ", list_link_pairs(database)));
  return data;
}

ov::Outcome<GraphView> build_graph_view(db::Database& database, const std::optional<GraphFilter>& given) {
  GraphView view;
  OV_TRY(std::vector<GraphNode> nodes, ov::with_prefix("Failed to load notes: ", list_graph_nodes(database)));
  OV_TRY(const std::vector<LinkPair> links, ov::with_prefix("Failed to load links: ", list_link_pairs(database)));
  view.total_nodes = nodes.size();
  view.total_links = links.size();
  // With no filter given, the default one switches off each test below and the whole graph is
  // shown.
  const GraphFilter filter = given.value_or(GraphFilter{});

  // An empty folder id counts as no folder filter, just like an absent one.
  const bool by_folder = filter.folder_id && !filter.folder_id->empty();
  std::unordered_set<std::string> folders;
  if (by_folder) {
    OV_CHECK(ov::with_prefix("Failed to resolve the folder: ", folder_subtree(database, *filter.folder_id, folders)));
  }
  std::unordered_set<std::string> wanted_tags;
  for (const std::string& tag : filter.tags) wanted_tags.insert(text::to_lower(tag));
  std::unordered_set<std::string_view> linked;
  // Uses all link rows, before any filter: a note whose only link leads to a note that the tag
  // filter drops is still not an orphan.
  if (filter.orphans_only) {
    for (const LinkPair& link : links) {
      linked.insert(link.source);
      linked.insert(link.target);
    }
  }

  // The tests combine with "and", while the wanted tags among themselves combine with "or". A
  // folder filter also drops notes that lie in no folder.
  std::erase_if(nodes, [&](const GraphNode& node) {
    if (filter.favorites_only && !node.is_favorite) return true;
    if (!wanted_tags.empty() && !has_wanted_tag(node, wanted_tags)) return true;
    if (by_folder && !(node.folder_id && folders.contains(*node.folder_id))) return true;
    return filter.orphans_only && linked.contains(node.id);
  });

  // Runs after the other filters, so distance is measured through the notes that passed them. A
  // depth of 0 switches the focus off. If the focus itself was dropped, `shown` is empty and the
  // view has no nodes, though its totals remain.
  if (filter.focus && !filter.focus->empty() && filter.depth > 0) {
    std::unordered_set<std::string_view> kept;
    for (const GraphNode& node : nodes) kept.insert(node.id);
    const auto shown = neighbourhood(links, kept, *filter.focus, std::min(filter.depth, MAX_FOCUS_DEPTH));
    // erase_if moves nodes about, which can invalidate views into their ids. `shown` is
    // unaffected, as its views point into `links` and the filter's focus; `kept` must not be used
    // from here on.
    std::erase_if(nodes, [&](const GraphNode& node) { return !shown.contains(node.id); });
  }

  // Built only after the last removal, for the views into `nodes` to be valid while the links are
  // matched.
  std::unordered_set<std::string_view> shown;
  for (const GraphNode& node : nodes) shown.insert(node.id);
  for (const LinkPair& link : links) {
    if (shown.contains(link.source) && shown.contains(link.target)) view.links.push_back({link.source, link.target});
  }
  view.nodes = std::move(nodes);
  return view;
}

}  // namespace insights

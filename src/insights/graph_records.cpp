/*
 * Defines how a GraphFilter is read from JSON and appends the graph types as JSON to a string the
 * caller owns. The raw graph is written as nested arrays whose meaning lies in their positions,
 * while the view, its nodes and its links are written as objects with named keys. Changing an
 * order or a key here changes what readers of the output must expect.
 */
#include "insights/graph_records.h"

#include "json/list_writer.h"
#include "json/writer.h"

namespace insights {

// The record is built on the first call and shared by later ones, so the returned reference stays
// valid. The order of the entries matters, because the array form of a filter is matched by
// position.
const json::Record<GraphFilter>& json_record(std::type_identity<GraphFilter>) {
  static const json::Record<GraphFilter> record{"GraphFilter",
                                                {
                                                    json::defaulted("tags", &GraphFilter::tags),
                                                    json::defaulted("folder_id", &GraphFilter::folder_id),
                                                    json::defaulted("favorites_only", &GraphFilter::favorites_only),
                                                    json::defaulted("orphans_only", &GraphFilter::orphans_only),
                                                    json::defaulted("focus", &GraphFilter::focus),
                                                    json::defaulted("depth", &GraphFilter::depth),
                                                }};
  return record;
}

// One note "a" titled "T" without a folder and one link from "a" to "b" give
// [[["a","T",null]],[["a","b"]]].
void write_json(std::string& out, const GraphData& data) {
  out.push_back('[');
  json::write_list(out, data.notes, [](std::string& o, const GraphNote& note) {
    o.push_back('[');
    json::write_string(o, note.id);
    o.push_back(',');
    json::write_string(o, note.title);
    o.push_back(',');
    // A missing folder is written as null rather than left out, so that each note keeps three
    // elements.
    if (note.folder_id) {
      json::write_string(o, *note.folder_id);
    } else {
      o.append("null");
    }
    o.push_back(']');
  });
  out.push_back(',');
  json::write_list(out, data.links, [](std::string& o, const LinkPair& link) {
    o.push_back('[');
    json::write_string(o, link.source);
    o.push_back(',');
    json::write_string(o, link.target);
    o.push_back(']');
  });
  out.push_back(']');
}

void write_json(std::string& out, const GraphNode& node) {
  json::ObjectWriter(out)
      .field("id", node.id)
      .field("title", node.title)
      .field("folder_id", node.folder_id)
      .field("tags", node.tags)
      .field("is_favorite", node.is_favorite)
      .end();
}

void write_json(std::string& out, const GraphLink& link) {
  json::ObjectWriter(out).field("source", link.source).field("target", link.target).end();
}

// The totals come from the view's own fields, not from the list sizes, since a filter can make the
// lists shorter.
void write_json(std::string& out, const GraphView& view) {
  json::ObjectWriter w(out);
  json::write_json_list(w.key("nodes"), view.nodes);
  json::write_json_list(w.key("links"), view.links);
  w.field("total_nodes", view.total_nodes).field("total_links", view.total_links).end();
}

}  // namespace insights

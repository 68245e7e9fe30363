// The link graph's records: the raw graph (`GraphData`), the prepared view
// (`GraphView` of `GraphNode` and `GraphLink`) and the filter that narrows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record_reader.h"

namespace insights {

// One live note of the raw graph.
struct GraphNote {
  std::string id;
  std::string title;
  std::optional<std::string> folder_id;
};

// One row of `links`.
struct LinkPair {
  std::string source;
  std::string target;
};

// Written as [[[id, title, folder_id], ...], [[source, target], ...]].
struct GraphData {
  std::vector<GraphNote> notes;
  std::vector<LinkPair> links;
};

struct GraphNode {
  std::string id;
  std::string title;
  std::optional<std::string> folder_id;
  std::vector<std::string> tags;
  bool is_favorite = false;
};

struct GraphLink {
  std::string source;
  std::string target;
};

struct GraphView {
  std::vector<GraphNode> nodes;
  std::vector<GraphLink> links;
  std::uint64_t total_nodes = 0;  // live notes, whatever the filter
  std::uint64_t total_links = 0;  // rows of `links`, whatever the filter
};

// Keys in snake_case; every key may be left out (an array gives the fields
// in this order and may stop early).
struct GraphFilter {
  std::vector<std::string> tags;
  std::optional<std::string> folder_id;
  bool favorites_only = false;
  bool orphans_only = false;
  std::optional<std::string> focus;
  std::uint32_t depth = 0;  // link steps from the focus; above MAX_FOCUS_DEPTH counts as it
};

inline constexpr std::uint32_t MAX_FOCUS_DEPTH = 4;

const json::Record<GraphFilter>& json_record(std::type_identity<GraphFilter>);

void write_json(std::string& out, const GraphData& data);
void write_json(std::string& out, const GraphNode& node);
void write_json(std::string& out, const GraphLink& link);
void write_json(std::string& out, const GraphView& view);

}  // namespace insights

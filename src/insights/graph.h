// The link graph: the raw graph of every live note and every `links` row, and
// the view narrowed by a `GraphFilter`. Edges come from `links` alone, which
// the link rebuild keeps up to date; no note text is read here.
#pragma once

#include <optional>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "insights/graph_records.h"

namespace insights {

// (id, title, folder) of every live note, in the store's order.
db::StorageResult<std::vector<GraphNote>> list_graph_notes(db::Database& database);
// Every `links` row, in the store's order, those touching trashed notes too.
db::StorageResult<std::vector<LinkPair>> list_link_pairs(db::Database& database);

// Both lists, read one after the other; the error is "Failed to get
// documents: " or "Failed to get links: " and the cause.
ov::Outcome<GraphData> read_graph_data(db::Database& database);

// The live notes (newest change first) that pass the filter, the links between
// them, and the totals of the whole graph. The error is "Failed to load
// notes: ", "Failed to load links: " or "Failed to resolve the folder: " and
// the cause.
ov::Outcome<GraphView> build_graph_view(db::Database& database, const std::optional<GraphFilter>& filter);

}  // namespace insights

/*
 * Writes a search hit as one JSON object, its keys in the order of the calls below, an order the
 * tests compare as exact text.
 */
#include "search/search_records.h"

#include "json/writer.h"

namespace search {

void write_json(std::string& out, const SearchHit& hit) {
  json::ObjectWriter(out)
      .field("id", hit.id)
      .field("title", hit.title)
      .field("snippet", hit.snippet)
      .field_f64("score", hit.score)
      .field("updated_at", hit.updated_at)
      .field("tags", hit.tags)
      .field("folder_id", hit.folder_id)
      .field("is_favorite", hit.is_favorite)
      .end();
}

}  // namespace search

/*
 * Turns the semantic records into JSON objects appended to `out`. Each function writes its fields
 * in the order of the calls and must finish with end().
 */
#include "semantic/semantic_records.h"

#include "json/list_writer.h"
#include "json/writer.h"

namespace semantic {

void write_json(std::string& out, const SemanticHit& hit) {
  json::ObjectWriter(out)
      .field("document_id", hit.document_id)
      .field("title", hit.title)
      .field("snippet", hit.snippet)
      .field_f32("score", hit.score)
      .end();
}

// The writer has a name here because the list of sources is written through the target that key()
// returns, between the first field and the closing end().
void write_json(std::string& out, const AskAnswer& answer) {
  json::ObjectWriter writer(out);
  writer.field("answer", answer.answer);
  json::write_json_list(writer.key("sources"), answer.sources);
  writer.end();
}

void write_json(std::string& out, const SemanticSettings& settings) {
  json::ObjectWriter(out).field("embedding_model", settings.embedding_model).end();
}

void write_json(std::string& out, const SemanticIndexStatus& status) {
  json::ObjectWriter(out)
      .field("model", status.model)
      .field("documents", status.documents)
      .field("chunks", status.chunks)
      .field("updated_at", status.updated_at)
      .end();
}

// The reindex tests compare this object as exact text, so renaming, adding or reordering a field
// breaks them.
void write_json(std::string& out, const ReindexReport& report) {
  json::ObjectWriter(out)
      .field("documents", report.documents)
      .field("chunks", report.chunks)
      .field("unchanged", report.unchanged)
      .field("skipped", report.skipped)
      .field("removed", report.removed)
      .field("failures", report.failures)
      .end();
}

}  // namespace semantic

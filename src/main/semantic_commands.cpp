#include "ask/ask_notes.h"
#include "base/format.h"
#include "base/try.h"
#include "main/command_bodies.h"
#include "main/job_progress.h"
#include "semantic/configured_index.h"
#include "semantic/index_store.h"
#include "semantic/reindex.h"
#include "semantic/semantic_search.h"
#include "text/whitespace.h"

namespace app::commands {

ov::Outcome<std::string> get_semantic_settings(const CommandContext& c) {
  auto model = ov::with_prefix("Could not read the embedding model: ", semantic::get_embedding_model(c.db()));
  if (!model) return std::unexpected(std::move(model.error()));
  return reply(ov::Outcome<semantic::SemanticSettings>(semantic::SemanticSettings{std::move(*model)}));
}

ov::Outcome<std::string> set_semantic_settings(const CommandContext& c) {
  OV_TRY(auto model, c.args.text("embeddingModel"));
  return reply(ov::with_prefix("Could not save the embedding model: ",
                               semantic::set_embedding_model(c.db(), text::trim(model))));
}

ov::Outcome<std::string> semantic_index_status(const CommandContext& c) {
  return reply(semantic::configured_index_status(c.db()));
}

ov::Outcome<std::string> clear_semantic_index(const CommandContext& c) {
  return reply(semantic::clear_configured_index(c.db()));
}

// One reindex at a time. The model is read when the call starts: a start
// while a run for that model lasts (or waits) joins it and answers its
// report; a start for another model waits for the run before it to end, then
// runs for the model it was asked for.
ov::Outcome<std::string> reindex_semantic(const CommandContext& c) {
  OV_TRY(const std::string model, semantic::reindex_model(c.db()));
  return c.state.shared_jobs->run_or_join(kReindexJob, ov::format("{} {}", kReindexJob, model), [&] {
    ProgressScope scope(*c.state.progress, kReindexJob);
    return reply(semantic::run_reindex_semantic(c.db(), model, [&scope](const semantic::ReindexProgress& progress) {
      scope.post("embedding", progress.notes_done, progress.notes_to_embed, progress.chunks);
    }));
  });
}

ov::Outcome<std::string> semantic_search(const CommandContext& c) {
  OV_TRY(auto query, c.args.text("query"));
  OV_TRY(auto limit, c.args.optional_count("limit"));
  return reply(semantic::run_semantic_search(c.db(), *c.state.chunk_cache, query, limit));
}

ov::Outcome<std::string> ask_notes(const CommandContext& c) {
  OV_TRY(auto question, c.args.text("question"));
  OV_TRY(auto limit, c.args.optional_count("limit"));
  return reply(ask::run_ask_notes(c.db(), *c.state.chunk_cache, question, limit));
}

}  // namespace app::commands

/*
 * Reads which embedding model is configured, then reads the status of that model's rows or deletes
 * them. When the model cannot be read, the second step is not tried; a failure of either step
 * carries a prefix that tells which one it was.
 */
#include "semantic/configured_index.h"

#include "semantic/index_store.h"

namespace semantic {
namespace {

constexpr std::string_view kModelFailure = "Could not read the embedding model: ";

}  // namespace

ov::Outcome<SemanticIndexStatus> configured_index_status(db::Database& database) {
  auto model = get_embedding_model(database);
  if (!model) return ov::prefixed_failure(kModelFailure, model.error());
  return ov::with_prefix("Could not read the semantic index: ", read_index_status(database, *model));
}

ov::Outcome<void> clear_configured_index(db::Database& database) {
  auto model = get_embedding_model(database);
  if (!model) return ov::prefixed_failure(kModelFailure, model.error());
  return ov::with_prefix("Could not clear the semantic index: ", clear_embeddings(database, *model));
}

}  // namespace semantic

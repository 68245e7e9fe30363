// The semantic index in the database: the rows of `note_embeddings` (per
// note and embedding model, the note's chunks in order with their vectors)
// and the embedding-model setting. Every operation works on one model's rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/database.h"
#include "semantic/chunk_set.h"
#include "semantic/semantic_records.h"

namespace semantic {

inline constexpr std::string_view kDefaultEmbeddingModel = "nomic-embed-text";

// The stored model, or the default when none or only white space is stored.
db::StorageResult<std::string> get_embedding_model(db::Database& database);
// Stores `model` as given; an empty one removes the setting.
db::StorageResult<void> set_embedding_model(db::Database& database, std::string_view model);

db::StorageResult<SemanticIndexStatus> read_index_status(db::Database& database, std::string_view model);
// The note's stored chunk texts, in chunk order.
db::StorageResult<std::vector<std::string>> load_note_chunk_texts(db::Database& database, std::string_view document_id,
                                                                  std::string_view model);
// Every row of the model, in the order the store returns them.
db::StorageResult<ChunkSet> load_model_chunks(db::Database& database, std::string_view model);

using ChunkVectors = std::vector<std::pair<std::string, std::vector<float>>>;

// Replaces all of the note's rows for the model with `chunks` (chunk_index
// 0, 1, ... in order, one shared updated_at), in one transaction: a failure
// leaves the rows stored before.
db::StorageResult<void> replace_note_chunks(db::Database& database, std::string_view document_id,
                                            std::string_view model, const ChunkVectors& chunks);
// Deletes the model's rows of every note not among `live_ids`, in one
// transaction; answers the number of rows deleted.
db::StorageResult<std::uint64_t> remove_stale_embeddings(db::Database& database, std::string_view model,
                                                         const std::vector<std::string>& live_ids);
db::StorageResult<void> clear_embeddings(db::Database& database, std::string_view model);

// Counts the writes to the index made in this process; it moves before and
// after each one, so a copy read while it stood still is current.
std::uint64_t index_write_count();

}  // namespace semantic

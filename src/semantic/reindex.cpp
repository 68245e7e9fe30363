/*
 * Brings the stored vectors of one embedding model in line with the notes. A run first reads the
 * model, the server address and the notes, and a failure there ends it. It then splits each note
 * into chunks and compares them with the stored ones, so that only differing notes go to the
 * server. Each of those is embedded completely and then replaces its old rows, before the next
 * note starts. Rows of notes that are gone are removed last.
 */
#include "semantic/reindex.h"

#include <algorithm>

#include "base/format.h"
#include "base/try.h"
#include "model_server/agent_settings.h"
#include "model_server/model_client.h"
#include "semantic/chunker.h"
#include "semantic/index_store.h"
#include "text/whitespace.h"

namespace semantic {

db::StorageResult<std::vector<IndexInput>> collect_index_inputs(db::Database& database) {
  auto notes = database.list_documents(std::nullopt);
  if (!notes) return std::unexpected(std::move(notes.error()));
  std::vector<IndexInput> inputs;
  inputs.reserve(notes->size());
  for (db::Document& note : *notes) {
    std::string text;
    // A note whose blocks cannot be read counts as one without blocks.
    if (auto blocks = database.load_blocks(note.id)) {
      for (const db::Block& block : *blocks) {
        const std::string_view content = text::trim(block.content);
        if (content.empty()) continue;
        if (!text.empty()) text.append("\n\n");
        text.append(content);
      }
    }
    // Blocks win over the note's own content, which is taken untrimmed and only when no block has
    // text. Blocks "  first  ", "" and "second" give "first\n\nsecond".
    if (text.empty()) text = std::move(note.content);
    inputs.push_back({std::move(note.id), std::move(note.title), std::move(text)});
  }
  return inputs;
}

namespace {

// The note's vectors, one request per group of chunks, or the first
// request's failure.
ov::Outcome<ChunkVectors> embed_note(std::string_view base_url, std::string_view model, const IndexInput& note,
                                     std::vector<std::string> chunks) {
  // Pairs are returned only once every group has succeeded, so the caller never stores a partly
  // embedded note.
  ChunkVectors pairs;
  pairs.reserve(chunks.size());
  for (std::size_t start = 0; start < chunks.size(); start += kChunksPerRequest) {
    // The group is a copy, which leaves the strings in `chunks` free to be moved into the pairs
    // below. With 9 chunks the groups are 0 to 7 and then 8 alone, where the min keeps the end
    // inside the vector.
    const std::vector<std::string> group(chunks.begin() + start,
                                         chunks.begin() + std::min(chunks.size(), start + kChunksPerRequest));
    auto vectors = model_server::request_embeddings(base_url, model, build_embed_inputs(note.title, group));
    if (!vectors) return std::unexpected(std::move(vectors.error()));
    for (std::size_t i = 0; i < group.size(); ++i) {
      // Indexing by i needs one vector per input; the tests expect a reply with another count to
      // come back as a failure above.
      pairs.emplace_back(std::move(chunks[start + i]), std::move((*vectors)[i]));
    }
  }
  return pairs;
}

}  // namespace

ov::Outcome<std::string> reindex_model(db::Database& database) {
  return ov::with_prefix("Could not read the embedding model: ", get_embedding_model(database));
}

ov::Outcome<ReindexReport> run_reindex_semantic(db::Database& database, const ReindexProgressSink& progress) {
  OV_TRY(const std::string model, reindex_model(database));
  return run_reindex_semantic(database, model, progress);
}

ov::Outcome<ReindexReport> run_reindex_semantic(db::Database& database, std::string_view model,
                                                const ReindexProgressSink& progress) {
  auto settings = model_server::read_agent_settings(database);
  if (!settings) return ov::prefixed_failure("Could not read the model server address: ", settings.error());
  auto inputs = collect_index_inputs(database);
  if (!inputs) return ov::prefixed_failure("Could not read your notes for indexing: ", inputs.error());

  ReindexReport report;
  std::vector<std::string> live_ids;
  live_ids.reserve(inputs->size());
  for (const IndexInput& note : *inputs) live_ids.push_back(note.id);

  // The notes whose chunks changed, in note order, with their chunks.
  struct Changed {
    // Points into `inputs`, which must not be changed or moved while `changed` is in use.
    const IndexInput* note;
    std::vector<std::string> chunks;
  };
  std::vector<Changed> changed;
  for (const IndexInput& note : *inputs) {
    std::vector<std::string> chunks = split_into_chunks(note.text, kChunkLimit);
    // Cut before the comparison: the store holds at most 80 chunks, so an uncut list of 100 would
    // differ on every run and be embedded again.
    if (chunks.size() > kMaxChunksPerNote) chunks.resize(kMaxChunksPerNote);
    if (chunks.empty()) {
      ++report.skipped;
      continue;
    }
    // A stored list that cannot be read counts as a different one.
    if (auto stored = load_note_chunk_texts(database, note.id, model); stored && *stored == chunks) {
      ++report.unchanged;
      continue;
    }
    changed.push_back({&note, std::move(chunks)});
  }

  ReindexProgress told{.notes_to_embed = changed.size()};
  // An empty std::function throws when called, hence the test before each call.
  if (progress) progress(told);
  for (Changed& entry : changed) {
    const IndexInput& note = *entry.note;
    auto pairs = embed_note(settings->base_url, model, note, std::move(entry.chunks));
    if (!pairs) {
      report.failures.push_back(ov::format("{}: {}", note.title, pairs.error()));
      // A note that could not be embedded counts as skipped, while one that could not be saved
      // appears only among the failures.
      ++report.skipped;
    } else if (auto saved = replace_note_chunks(database, note.id, model, *pairs); !saved) {
      report.failures.push_back(ov::format("{}: could not save its vectors ({})", note.title, saved.error().text()));
    } else {
      ++report.documents;
      report.chunks += pairs->size();
    }
    ++told.notes_done;
    told.chunks = report.chunks;
    if (progress) progress(told);
  }
  // Rows that cannot be removed now are removed by a later run.
  report.removed = remove_stale_embeddings(database, model, live_ids).value_or(0);
  return report;
}

}  // namespace semantic

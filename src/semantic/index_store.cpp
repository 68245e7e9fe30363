/*
 * Keeps the embedding rows in note_embeddings, and the chosen model's name in app_settings. The
 * three operations that change embedding rows run inside counted_write, which moves a process-wide
 * count before and after; the reads leave it alone. Replacing a note's rows and removing stale
 * ones take several statements, so both run in an immediate transaction and commit last. Vectors
 * are encoded to blobs on the way in and decoded on the way out.
 */
#include "semantic/index_store.h"

#include <atomic>
#include <unordered_set>

#include "base/try.h"
#include "semantic/vector_blob.h"
#include "text/clock.h"
#include "text/whitespace.h"

namespace semantic {
namespace {

constexpr std::string_view kModelKey = "semantic_embedding_model";

// One write moves it by 2: from 4 it reads 5 while the write runs and 6 afterwards. Compare values
// and do not test for even ones, since two overlapping writes can make it even while both still
// run.
std::atomic<std::uint64_t> write_count{0};

// Moves the write count around one write to the index.
template <class F>
auto counted_write(F&& write) {
  write_count.fetch_add(1);
  auto result = write();
  // A failure returned in result also gets here, so a failed write moves the count by 2 as well.
  write_count.fetch_add(1);
  return result;
}

}  // namespace

std::uint64_t index_write_count() { return write_count.load(); }

db::StorageResult<std::string> get_embedding_model(db::Database& database) {
  OV_TRY(auto stored, database.get_setting(kModelKey));
  if (!stored || text::is_blank(*stored)) return std::string(kDefaultEmbeddingModel);
  // The value goes out as stored, without trimming, so blanks around a name stay part of the model
  // that the queries compare with.
  return std::move(*stored);
}

db::StorageResult<void> set_embedding_model(db::Database& database, std::string_view model) {
  // Only a truly empty name deletes the row; a name of blanks is stored, and get_embedding_model
  // then answers the default for it.
  if (model.empty()) {
    return database.locked(
        [&](db::Connection& conn) { return conn.run("DELETE FROM app_settings WHERE key = ?1", {kModelKey}); });
  }
  return database.set_setting(kModelKey, model);
}

db::StorageResult<SemanticIndexStatus> read_index_status(db::Database& database, std::string_view model) {
  return database.locked([&](db::Connection& conn) -> db::StorageResult<SemanticIndexStatus> {
    SemanticIndexStatus status{.model = std::string(model)};
    // An aggregate without GROUP BY gives one row even when nothing matches, so a model without
    // rows reads as 0 documents and 0 chunks, not as a missing row.
    OV_TRY(auto counts,
           conn.query_one("SELECT COUNT(DISTINCT document_id), COUNT(*) FROM note_embeddings WHERE model = ?1", {model},
                          [](const db::Row& row) -> db::StorageResult<std::pair<std::int64_t, std::int64_t>> {
                            OV_TRY(auto documents, row.int64(0));
                            OV_TRY(auto chunks, row.int64(1));
                            return std::pair{documents, chunks};
                          }));
    status.documents = counts.first;
    status.chunks = counts.second;
    // The time is a courtesy: when it cannot be read the counts still stand.
    auto latest = conn.query_one("SELECT MAX(updated_at) FROM note_embeddings WHERE model = ?1", {model},
                                 [](const db::Row& row) { return row.optional_text(0); });
    // Two checks: the query can fail, and MAX over no rows is NULL. In both cases updated_at keeps
    // its initial value.
    if (latest && *latest) status.updated_at = std::move(**latest);
    return status;
  });
}

db::StorageResult<std::vector<std::string>> load_note_chunk_texts(db::Database& database, std::string_view document_id,
                                                                  std::string_view model) {
  return database.locked([&](db::Connection& conn) {
    return conn.query("SELECT content FROM note_embeddings WHERE document_id = ?1 AND model = ?2 ORDER BY chunk_index",
                      {document_id, model}, [](const db::Row& row) { return row.text(0); });
  });
}

db::StorageResult<ChunkSet> load_model_chunks(db::Database& database, std::string_view model) {
  return database.locked([&](db::Connection& conn) -> db::StorageResult<ChunkSet> {
    ChunkSet set;
    std::vector<float> vector;
    OV_CHECK(conn.each_row("SELECT document_id, content, vector FROM note_embeddings WHERE model = ?1", {model},
                           [&](const db::Row& row) -> db::StorageResult<void> {
                             // The id and the vector bytes are read as views of the row and used
                             // up before the callback returns; the content is read as a string of
                             // its own, so it can be moved into the set.
                             OV_TRY(auto document_id, row.text_view(0));
                             OV_TRY(auto content, row.text(1));
                             OV_TRY(auto bytes, row.blob_view(2));
                             // One buffer serves all rows, and decoding appends to it; without the
                             // clear, each vector would begin with the floats of the rows before.
                             vector.clear();
                             append_decoded_vector(bytes, vector);
                             set.add(document_id, std::move(content), vector);
                             return {};
                           }));
    return set;
  });
}

db::StorageResult<void> replace_note_chunks(db::Database& database, std::string_view document_id,
                                            std::string_view model, const ChunkVectors& chunks) {
  return counted_write([&] {
    return database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
      // An immediate transaction takes the write lock at the start, before the old rows are
      // touched.
      OV_TRY(auto transaction, db::Transaction::begin_immediate(conn));
      // The old rows go first because the new list may be shorter: one new chunk over three old
      // ones would otherwise leave indexes 1 and 2 behind. An empty list just deletes.
      OV_CHECK(conn.run("DELETE FROM note_embeddings WHERE document_id = ?1 AND model = ?2", {document_id, model}));
      const std::string now = text::now_rfc3339();
      for (std::size_t i = 0; i < chunks.size(); ++i) {
        const auto& [content, vector] = chunks[i];
        // Kept in a variable because the db::Blob below is made from a span of its bytes, which
        // must live until the statement has run. The dims column counts floats, not bytes: three
        // floats store dims 3 and 12 bytes.
        const std::string blob = encode_vector_blob(vector);
        OV_CHECK(
            conn.run("INSERT INTO note_embeddings (document_id, chunk_index, model, dims, vector, content, updated_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                     {document_id, static_cast<std::int64_t>(i), model, static_cast<std::int64_t>(vector.size()),
                      db::Blob{std::span(reinterpret_cast<const unsigned char*>(blob.data()), blob.size())},
                      std::string_view(content), std::string_view(now)}));
      }
      return transaction.commit();
    });
  });
}

db::StorageResult<std::uint64_t> remove_stale_embeddings(db::Database& database, std::string_view model,
                                                         const std::vector<std::string>& live_ids) {
  return counted_write([&] {
    return database.locked([&](db::Connection& conn) -> db::StorageResult<std::uint64_t> {
      // Listing the stored ids and deleting rows share one transaction, so no other connection can
      // add rows in between.
      OV_TRY(auto transaction, db::Transaction::begin_immediate(conn));
      OV_TRY(auto stored, conn.query("SELECT DISTINCT document_id FROM note_embeddings WHERE model = ?1", {model},
                                     [](const db::Row& row) { return row.text(0); }));
      // The set holds views into live_ids, which outlives it. An empty live_ids removes every row
      // of the model.
      const std::unordered_set<std::string_view> live(live_ids.begin(), live_ids.end());
      std::uint64_t removed = 0;
      for (const std::string& id : stored) {
        if (live.contains(id)) continue;
        OV_TRY(auto deleted, conn.execute("DELETE FROM note_embeddings WHERE document_id = ?1 AND model = ?2",
                                          {std::string_view(id), model}));
        removed += deleted;
      }
      // The number is answered only once the commit has succeeded; a failed commit answers its
      // error instead.
      OV_CHECK(transaction.commit());
      return removed;
    });
  });
}

db::StorageResult<void> clear_embeddings(db::Database& database, std::string_view model) {
  return counted_write([&] {
    // A single DELETE is atomic by itself in SQLite, so no transaction is opened here.
    return database.locked(
        [&](db::Connection& conn) { return conn.run("DELETE FROM note_embeddings WHERE model = ?1", {model}); });
  });
}

}  // namespace semantic

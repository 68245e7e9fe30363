/*
 * Runs the index store, the configured-model functions and the vector encoding, the database tests
 * each against a fresh database. Rows are mostly written through replace_note_chunks and then
 * checked with plain SQL, so that a fault in the store's own reads cannot hide one in its writes.
 * Failures are provoked by an injected write error and by renaming tables. Several tests add rows
 * of a second model to show that work on one model leaves the other's rows in place.
 */
#include "semantic/index_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "semantic/configured_index.h"
#include "semantic/vector_blob.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace semantic {
namespace {

using testing_support::count;
using testing_support::texts;

class IndexStore : public ::testing::Test {
 protected:
  // Chunk i gets i + 1 floats, so the rows of one note differ in dims and blob length. A failed
  // ASSERT_TRUE in here leaves only this helper, and the calling test goes on.
  void put(const std::string& id, const std::string& model, std::vector<std::string> contents) {
    ChunkVectors chunks;
    for (std::size_t i = 0; i < contents.size(); ++i) {
      chunks.emplace_back(contents[i], std::vector<float>(i + 1, 0.5f));
    }
    ASSERT_TRUE(replace_note_chunks(*database, id, model, chunks));
  }
  testing_support::FreshDatabase database;
};

TEST(VectorBlob, LittleEndianFloatsWithLeftoverBytesIgnored) {
  const std::vector<float> values{1.0f, -2.5f};
  const std::string blob = encode_vector_blob(values);
  // The length 8 has to be given, because the literal holds zero bytes and would otherwise end at
  // the first one.
  EXPECT_EQ(blob, std::string("\x00\x00\x80\x3f\x00\x00\x20\xc0", 8));
  // Ten bytes are two whole floats and 2 bytes over, which decoding drops.
  std::string ten = blob + std::string("\x01\x02", 2);
  const auto decoded = decode_vector_blob({reinterpret_cast<const unsigned char*>(ten.data()), ten.size()});
  EXPECT_EQ(decoded, values);
  EXPECT_TRUE(decode_vector_blob({}).empty());
}

TEST_F(IndexStore, ReplacesANotesRowsInOrderWithOneTime) {
  // This row has index 0 like the later "a", so it must be gone before the second call can pass
  // the checks below.
  put("n1", "m", {"old"});
  put("n1", "m", {"a", "b", "c"});
  put("n1", "other", {"kept"});
  // Each line reads index, dims, bytes, content: "c" is the third chunk, with 3 floats of 4 bytes,
  // hence "2 3 12 c".
  EXPECT_EQ(texts(*database,
                  "SELECT chunk_index || ' ' || dims || ' ' || length(vector) || ' ' || content FROM note_embeddings "
                  "WHERE model = 'm' ORDER BY chunk_index"),
            (std::vector<std::string>{"0 1 4 a", "1 2 8 b", "2 3 12 c"}));
  EXPECT_EQ(count(*database, "SELECT COUNT(DISTINCT updated_at) FROM note_embeddings WHERE model = 'm'"), 1);
  EXPECT_EQ(load_note_chunk_texts(*database, "n1", "m"), (std::vector<std::string>{"a", "b", "c"}));
  // An empty list clears the note's rows for "m" and leaves the one stored for "other".
  ASSERT_TRUE(replace_note_chunks(*database, "n1", "m", {}));
  EXPECT_EQ(count(*database, "SELECT COUNT(*) FROM note_embeddings WHERE model = 'm'"), 0);
  EXPECT_EQ(count(*database, "SELECT COUNT(*) FROM note_embeddings WHERE model = 'other'"), 1);
}

TEST_F(IndexStore, AFailedReplaceLeavesTheRowsStoredBefore) {
  put("n1", "m", {"one", "two"});
  // The second insert fails, after the old rows were deleted and "new one" was inserted, so only a
  // rollback can bring "one" and "two" back.
  testing_support::fail_writes(*database, "note_embeddings", "INSERT", "NEW.chunk_index = 1");
  const ChunkVectors fresh{{"new one", {1.0f}}, {"new two", {2.0f}}};
  const auto saved = replace_note_chunks(*database, "n1", "m", fresh);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().text(), "injected failure");
  EXPECT_EQ(load_note_chunk_texts(*database, "n1", "m"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(IndexStore, RemovesTheRowsOfNotesNoLongerLive) {
  put("live", "m", {"a"});
  put("gone", "m", {"a", "b", "c"});
  put("gone", "other", {"a"});
  EXPECT_EQ(remove_stale_embeddings(*database, "m", {"live", "gone"}), 0u);
  // The answer counts rows, not notes: "gone" is one note with three chunks. Its row for "other"
  // is not touched.
  EXPECT_EQ(remove_stale_embeddings(*database, "m", {"live"}), 3u);
  EXPECT_EQ(texts(*database, "SELECT document_id || ' ' || model FROM note_embeddings ORDER BY model"),
            (std::vector<std::string>{"live m", "gone other"}));
}

TEST_F(IndexStore, StatusAndClearingWorkOnTheConfiguredModel) {
  // With no setting stored, the default model's name is reported, along with zero counts and an
  // empty time.
  auto empty = configured_index_status(*database);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->model, "nomic-embed-text");
  EXPECT_EQ(empty->documents, 0);
  EXPECT_EQ(empty->chunks, 0);
  EXPECT_EQ(empty->updated_at, "");

  put("a", "nomic-embed-text", {"x", "y"});
  put("b", "nomic-embed-text", {"z"});
  put("a", "other", {"x"});
  auto status = configured_index_status(*database);
  // Notes "a" and "b" make 2 documents with 2 + 1 chunks; the row that "a" has for "other" is left
  // out.
  EXPECT_EQ(status->documents, 2);
  EXPECT_EQ(status->chunks, 3);
  EXPECT_FALSE(status->updated_at.empty());

  ASSERT_TRUE(set_embedding_model(*database, "other"));
  // The setting alone decides which rows are counted: no row changed, yet the status now shows the
  // single chunk of "other".
  EXPECT_EQ(configured_index_status(*database)->chunks, 1);
  ASSERT_TRUE(set_embedding_model(*database, "nomic-embed-text"));
  ASSERT_TRUE(clear_configured_index(*database));
  EXPECT_EQ(texts(*database, "SELECT model FROM note_embeddings"), (std::vector<std::string>{"other"}));
}

TEST_F(IndexStore, TheEmbeddingModelSettingFallsBackToTheDefault) {
  EXPECT_EQ(get_embedding_model(*database), "nomic-embed-text");
  ASSERT_TRUE(set_embedding_model(*database, "mxbai"));
  EXPECT_EQ(get_embedding_model(*database), "mxbai");
  // A row with two blanks exists here, unlike in the first check, and must still read as the
  // default.
  testing_support::run_sql(*database, "UPDATE app_settings SET value = '  ' WHERE key = 'semantic_embedding_model'");
  EXPECT_EQ(get_embedding_model(*database), "nomic-embed-text");
  ASSERT_TRUE(set_embedding_model(*database, ""));
  // Counts the rows directly, because get_embedding_model answers the default for a blank value
  // and for a missing row alike.
  EXPECT_EQ(count(*database, "SELECT COUNT(*) FROM app_settings WHERE key = 'semantic_embedding_model'"), 0);
}

TEST_F(IndexStore, StorageFailuresCarryTheirPrefixes) {
  // Renaming the table makes the statements on it fail while the model setting can still be read,
  // so the prefix of the second step shows.
  testing_support::run_sql(*database, "ALTER TABLE note_embeddings RENAME TO gone");
  EXPECT_EQ(configured_index_status(*database).error(),
            "Could not read the semantic index: no such table: note_embeddings");
  EXPECT_EQ(clear_configured_index(*database).error(),
            "Could not clear the semantic index: no such table: note_embeddings");
  testing_support::run_sql(*database, "ALTER TABLE app_settings RENAME TO gone_settings");
  // Both tables are now gone, and the model is read first, so its prefix is the one reported.
  EXPECT_EQ(configured_index_status(*database).error(),
            "Could not read the embedding model: no such table: app_settings");
}

}  // namespace
}  // namespace semantic

// The one handle to "ostravellium.db": the single connection behind a lock,
// and every storage operation as a method. Each method takes the lock for its
// whole run; steps that run inside another operation are free functions on the
// already locked `Connection`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "database/note_records.h"
#include "database/storage_error.h"
#include "database/version_records.h"

namespace db {

class Database {
 public:
  // Opens (creating when missing) "ostravellium.db" in the existing folder
  // `dir`, switches foreign keys on and creates or migrates the schema.
  static StorageResult<std::unique_ptr<Database>> open(const std::filesystem::path& dir);

  // Runs `f(Connection&)` under the lock; for operations made of several
  // statements and for the locked-connection steps.
  template <class F>
  auto locked(F&& f) {
    std::lock_guard guard(mutex_);
    return f(conn_);
  }

  // ---- Settings ---------------------------------------------------------
  StorageResult<std::optional<std::string>> get_setting(std::string_view key);
  StorageResult<void> set_setting(std::string_view key, std::string_view value);

  // ---- Notes --------------------------------------------------------------
  StorageResult<void> insert_document(const Document& document);
  StorageResult<void> write_document(const Document& document);
  StorageResult<std::optional<Document>> get_document(std::string_view id);
  StorageResult<std::vector<Document>> list_documents(const std::optional<std::string>& folder_id);
  StorageResult<void> trash_document(std::string_view id);
  StorageResult<void> restore_document(std::string_view id);
  StorageResult<void> delete_document(std::string_view id);
  StorageResult<std::uint64_t> empty_trash();
  StorageResult<std::vector<Document>> list_trashed_documents();
  StorageResult<std::optional<std::string>> find_document_by_title_or_alias(std::string_view text);

  // ---- Blocks -------------------------------------------------------------
  StorageResult<void> insert_block(const Block& block);
  StorageResult<void> write_block(const Block& block);
  StorageResult<std::optional<Block>> get_block(std::string_view id);
  StorageResult<void> delete_block(std::string_view id);
  StorageResult<std::vector<Block>> load_blocks(std::string_view document_id);

  // ---- Links and note upkeep ----------------------------------------------

  // ---- Folders ------------------------------------------------------------

  // ---- Tasks --------------------------------------------------------------

  // ---- Collections --------------------------------------------------------

  // ---- Versions, split, merge and duplicate -------------------------------
  // (the operations that answer a message text, and the duplicate, each run
  // in one transaction: a failure changes nothing)
  StorageResult<std::optional<DocumentVersionSummary>> snapshot_document(std::string_view document_id,
                                                                          std::string_view reason);
  StorageResult<std::vector<DocumentVersionSummary>> list_document_versions(std::string_view document_id);
  std::expected<Document, std::string> restore_document_version(std::string_view version_id);
  StorageResult<std::uint64_t> delete_document_version(std::string_view version_id);
  std::expected<SplitResult, std::string> split_document(std::string_view document_id, std::string_view block_id,
                                                         bool keep_link);
  StorageResult<Document> move_blocks_to_new_document(std::string_view title, std::string_view source_id,
                                                      const std::optional<std::string>& folder_id,
                                                      const std::vector<std::string>& tags,
                                                      const json::Value& properties, std::string_view now,
                                                      const std::vector<Block>& blocks, bool keep_link);
  std::expected<Document, std::string> merge_documents(std::string_view source_id, std::string_view target_id);
  StorageResult<void> append_merged_blocks(std::string_view source_id, std::string_view target_id,
                                           std::string_view source_title, std::string_view now);
  StorageResult<Document> duplicate_document(std::string_view document_id);

  // ---- Tables, library and bulk operations --------------------------------

  // ---- Profiles -----------------------------------------------------------

  // ---- Search, backlinks and mentions -------------------------------------

 private:
  explicit Database(Connection conn) : conn_(std::move(conn)) {}

  std::mutex mutex_;
  Connection conn_;
};

// All blocks of a note in position order (insertion order among equal
// positions), on a connection the caller already holds.
StorageResult<std::vector<Block>> query_document_blocks(Connection& conn, std::string_view document_id);

}  // namespace db

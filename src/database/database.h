// The store, by file. `core/` is the store's core: `connection` (one SQLite
// connection with `statement_cache`, the prepared statements it keeps by their
// SQL text; the file in write-ahead-log mode with `synchronous` FULL), `row`,
// `schema`, `storage_error`, `json_columns`, `sql_functions`
// (`contains_folded`, the ASCII-folded containment the mention statements
// use), `background_checkpoints` (the log copied into the file on a thread
// of its own while a background connection writes much) and `writer_waits`
// (a write held up by another connection of this program says so, so that
// the background lets it through). Over it the note domain: this handle, the settings, the records (with
// `note_snippet`, what backlinks and mentions answer) and the storage of
// notes, blocks, links, folders, tasks, collections, versions,
// split/merge/duplicate, backlinks and mentions, one file a family; the
// operations with steps of their own beside them (`block_edits`,
// `collection_edits`, `folder_edits`, `task_edits`, and `relinked_edits`: an
// edit followed by the link rebuild of the notes it changed); `link_keys`,
// each note's wiki-link names with the note each resolved to, so that a note
// made, retitled, aliased, trashed or restored rebuilds only the notes whose
// links it changes; `bulk/`, the operations on many notes at once.
//
// The one handle to "ostravellium.db": the single connection behind a lock,
// and every storage operation of the note domain as a method (the layers
// above keep theirs as free functions taking the handle). Each method takes
// the lock for its whole run; steps that run inside another operation are free
// functions on the already locked `Connection`.
//
// Threads: any thread may call any method (the command thread, the task pool's
// workers, the shells' start-up), one at a time through the lock. A thread that
// holds the lock (inside `locked`) must not call a method again: the lock is
// not re-entrant, and debug builds stop at once when that happens.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/outcome.h"
#include "database/collection_records.h"
#include "database/core/connection.h"
#include "database/folder_records.h"
#include "database/note_records.h"
#include "database/note_snippet.h"
#include "database/core/storage_error.h"
#include "database/task_records.h"
#include "database/version_records.h"

namespace db {

class Database {
 public:
  // Opens (creating when missing) "ostravellium.db" in the existing folder
  // `dir`, switches foreign keys on and creates or migrates the schema.
  static StorageResult<std::unique_ptr<Database>> open(const std::filesystem::path& dir);

  // For a program about to end: waits for the lock, folds the write-ahead
  // log into the database file and empties the log (a checkpoint in
  // TRUNCATE mode), then closes the connection, so the database file alone
  // holds every note. The lock is never released again: an operation another
  // thread begins later waits until the process ends rather than reaching a
  // closed connection. Call it last, and only right before the process ends;
  // the handle must not be destroyed afterwards. The error says why the log
  // could not be emptied (what it holds stays safe in it).
  StorageResult<void> close_for_exit();

  // Runs `f(Connection&)` under the lock; for operations made of several
  // statements and for the locked-connection steps.
  template <class F>
  auto locked(F&& f) {
#ifndef NDEBUG
    assert(holder_.load() != std::this_thread::get_id() && "Database::locked called with the lock already held");
#endif
    std::lock_guard guard(mutex_);
#ifndef NDEBUG
    holder_.store(std::this_thread::get_id());
    struct Release {
      std::atomic<std::thread::id>& holder;
      ~Release() { holder.store(std::thread::id()); }
    } release{holder_};
#endif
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
  // The same notes as list_documents, appended to `out` as the JSON list of
  // their records, each written from its row as it is read (no record is
  // kept); with a limit, only the first that many of the list. On a failure
  // `out` holds a part of the list.
  StorageResult<void> write_documents_json(std::string& out, const std::optional<std::string>& folder_id,
                                           std::optional<std::uint64_t> limit = std::nullopt);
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
  // Gives the note's blocks named in `ids` the positions 0, 1, 2, ... of
  // their places in the list, in one statement: however long the note, a new
  // order costs one write. Ids of no block of that note are passed over; an id
  // listed twice keeps its first place. Answers how many blocks were written.
  StorageResult<std::size_t> set_block_order(std::string_view document_id, const std::vector<std::string>& ids);

  // ---- Links and note upkeep ----------------------------------------------
  // Link rows (links.cpp): add one (nothing for a self link or an existing
  // pair), or remove every row that starts at a note.
  StorageResult<void> add_link(std::string_view source_id, std::string_view target_id);
  StorageResult<void> delete_links_from(std::string_view source_id);
  // For tests: rename upkeep (wikilink_rewrite.cpp), which turns "[[old]]" into "[[new]]" in
  // every block of every note (trashed ones included); answers the ids of the
  // notes whose blocks changed, in order of first appearance.
  StorageResult<std::vector<std::string>> rewrite_wikilinks(std::string_view old_title, std::string_view new_title);
  // Body of the command `create_note_from_link` (note_from_link.cpp): a new
  // root note titled after a link, with one empty text block and the link row
  // from the source. The error is the final message text.
  ov::Outcome<Document> create_note_from_link(std::string_view source_id, std::string_view title);
  // One row per note and UTC day (writing_activity.cpp); a repeat is ignored.
  StorageResult<void> insert_writing_activity(std::string_view day, std::string_view document_id);

  // ---- Folders ------------------------------------------------------------
  StorageResult<void> insert_folder(const Folder& folder);
  // One level of the tree: the children of `parent_id`, or the root level.
  StorageResult<std::vector<Folder>> list_folders(const std::optional<std::string>& parent_id);
  // Refused by the foreign keys while a note (trashed ones too) or a
  // sub-folder refers to the folder.
  StorageResult<void> delete_folder(std::string_view id);
  // Files a note in `folder_id` (none = the root); answers the final message.
  ov::Outcome<void> move_document(std::string_view document_id, const std::optional<std::string>& folder_id);

  // ---- Tasks --------------------------------------------------------------
  StorageResult<void> insert_task(const Task& task);
  // No filter: newest first; a filter: the open or done tasks by due date
  // text, those without one first.
  StorageResult<std::vector<Task>> list_tasks(std::optional<bool> completed);
  StorageResult<std::optional<Task>> get_task(std::string_view id);
  // Writes every column but `id` and `created_at` back from the record.
  StorageResult<void> write_task(const Task& task);
  StorageResult<void> delete_task(std::string_view id);

  // ---- Collections --------------------------------------------------------
  StorageResult<void> insert_collection(const Collection& collection);
  StorageResult<std::vector<Collection>> list_collections();
  // The collection and all its items, in one transaction.
  StorageResult<void> delete_collection(std::string_view id);
  StorageResult<void> insert_collection_item(const CollectionItem& item);
  StorageResult<std::vector<CollectionItem>> list_collection_items(std::string_view collection_id);
  StorageResult<std::optional<CollectionItem>> get_collection_item(std::string_view id);
  // Writes the item's values and `updated_at`.
  StorageResult<void> update_collection_item(const CollectionItem& item);
  StorageResult<void> delete_collection_item(std::string_view id);

  // ---- Versions, split, merge and duplicate -------------------------------
  // (the operations that answer a message text, and the duplicate, each run
  // in one transaction: a failure changes nothing)
  StorageResult<std::optional<DocumentVersionSummary>> snapshot_document(std::string_view document_id,
                                                                         std::string_view reason);
  StorageResult<std::vector<DocumentVersionSummary>> list_document_versions(std::string_view document_id);
  ov::Outcome<Document> restore_document_version(std::string_view version_id);
  StorageResult<std::uint64_t> delete_document_version(std::string_view version_id);
  ov::Outcome<SplitResult> split_document(std::string_view document_id, std::string_view block_id, bool keep_link);
  // For tests: the split's second half without its checks (split_document
  // does it inside its own transaction).
  StorageResult<Document> move_blocks_to_new_document(std::string_view title, std::string_view source_id,
                                                      const std::optional<std::string>& folder_id,
                                                      const std::vector<std::string>& tags,
                                                      const json::Value& properties, std::string_view now,
                                                      const std::vector<Block>& blocks, bool keep_link);
  ov::Outcome<Document> merge_documents(std::string_view source_id, std::string_view target_id);
  StorageResult<void> append_merged_blocks(std::string_view source_id, std::string_view target_id,
                                           std::string_view source_title, std::string_view now);
  StorageResult<Document> duplicate_document(std::string_view document_id);

  // ---- Bulk operations -----------------------------------------------
  // Each changes the live notes among the ids in one transaction (all or
  // none) and answers how many it wrote, or a message.
  ov::Outcome<std::int64_t> bulk_tag_documents(const std::vector<std::string>& ids, std::string_view tag, bool add);
  // No folder id files the notes at the root.
  ov::Outcome<std::int64_t> bulk_move_documents(const std::vector<std::string>& ids,
                                                const std::optional<std::string>& folder_id);
  ov::Outcome<std::int64_t> bulk_trash_documents(const std::vector<std::string>& ids);

  // ---- Backlinks and mentions -------------------------------------------
  // (backlinks.cpp, unlinked_mentions.cpp, mention_to_link.cpp) Other live
  // notes that link to the note, and those that spell out its title without
  // linking, newest first; and the conversion of the first plain mention of
  // the target's title in the source note into a wiki link (true when a block
  // changed). Links are not rebuilt here.
  StorageResult<std::vector<NoteSnippet>> list_backlinks(std::string_view document_id);
  StorageResult<std::vector<NoteSnippet>> list_unlinked_mentions(std::string_view document_id);
  StorageResult<bool> convert_mention_to_link(std::string_view source_id, std::string_view target_id);

  // ---- State kept beside the store --------------------------------------
  // One object of type T kept with the handle for its whole life: how a
  // layer above keeps state beside the store it reads (the note search keeps
  // its text index's state so) while the handle knows nothing of it. Both take
  // the held connection, so only a caller inside `locked` reaches the
  // objects. `attached` makes the object on first use; `find_attached`
  // answers none until then.
  template <class T>
  T& attached(Connection&) {
    std::shared_ptr<void>& slot = attached_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  T* find_attached(Connection&) {
    const auto found = attached_.find(std::type_index(typeid(T)));
    return found == attached_.end() ? nullptr : static_cast<T*>(found->second.get());
  }

 private:
  explicit Database(Connection conn) : conn_(std::move(conn)) {}

  // Declared before the connection, so the connection closes first: a hook
  // or function an object registered on it never outlives that object.
  std::unordered_map<std::type_index, std::shared_ptr<void>> attached_;
  std::mutex mutex_;
#ifndef NDEBUG
  std::atomic<std::thread::id> holder_;  // the thread inside `locked`, for the re-entry check
#endif
  Connection conn_;
};

// All blocks of a note in position order (insertion order among equal
// positions), on a connection the caller already holds.
StorageResult<std::vector<Block>> query_document_blocks(Connection& conn, std::string_view document_id);
// The same blocks, each read in place and handed to `visit` in that order,
// none kept.
StorageResult<void> visit_document_blocks(Connection& conn, std::string_view document_id,
                                          const std::function<StorageResult<void>(const BlockView&)>& visit);

}  // namespace db

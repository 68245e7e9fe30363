#include "semantic/chunk_cache.h"

#include "base/try.h"
#include "semantic/index_store.h"

namespace semantic {
namespace {

// Moves when another connection commits a change to the file.
db::StorageResult<std::int64_t> data_version(db::Database& database) {
  return database.locked([](db::Connection& conn) {
    return conn.query_one("PRAGMA data_version", {}, [](const db::Row& row) { return row.int64(0); });
  });
}

}  // namespace

db::StorageResult<std::shared_ptr<const ChunkSet>> ChunkCache::chunks(db::Database& database, std::string_view model) {
  std::lock_guard lock(mutex_);
  const std::uint64_t writes = index_write_count();
  OV_TRY(const std::int64_t version, data_version(database));
  if (valid_ && model_ == model && writes_ == writes && data_version_ == version) return set_;
  OV_TRY(auto loaded, load_model_chunks(database, model));
  set_ = std::make_shared<const ChunkSet>(std::move(loaded));
  model_ = std::string(model);
  writes_ = writes;
  data_version_ = version;
  // An odd count was a write under way, and a moved one a write meanwhile:
  // the copy then serves this call only.
  valid_ = writes % 2 == 0 && index_write_count() == writes;
  return set_;
}

}  // namespace semantic

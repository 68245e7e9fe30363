// The one in-memory copy of a model's stored chunks that searches and
// questions rank against, so a query costs no read of every vector. It is
// read afresh after any write to the index in this process (see
// `index_write_count`) and after another connection changed the file.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "database/database.h"
#include "semantic/chunk_set.h"

namespace semantic {

class ChunkCache {
 public:
  db::StorageResult<std::shared_ptr<const ChunkSet>> chunks(db::Database& database, std::string_view model);

 private:
  std::mutex mutex_;
  std::shared_ptr<const ChunkSet> set_;
  std::string model_;
  std::uint64_t writes_ = 0;
  std::int64_t data_version_ = 0;
  bool valid_ = false;
};

}  // namespace semantic

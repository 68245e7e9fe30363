// The frame shared by the bulk operations: on a connection the caller holds,
// inside one transaction that takes the write lock before its first read (so
// a commit of another connection meanwhile is waited for, never a failure),
// find the live notes among the ids, change each and commit. Any failure
// leaves the transaction to roll back, so either every note of the call
// changes or none does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/try.h"
#include "database/bulk/live_document_ids.h"
#include "database/core/connection.h"

namespace db {

// `change(conn, id)` -> StorageResult<std::size_t>: the rows it changed for
// that note; the answer is their sum.
template <class Change>
StorageResult<std::int64_t> change_live_documents(Connection& conn, const std::vector<std::string>& ids,
                                                  Change&& change) {
  OV_TRY(auto transaction, Transaction::begin_immediate(conn));
  OV_TRY(const auto live, select_live_document_ids(conn, ids));
  std::int64_t count = 0;
  for (const auto& id : live) {
    OV_TRY(const std::size_t changed, change(conn, id));
    count += static_cast<std::int64_t>(changed);
  }
  OV_CHECK(transaction.commit());
  return count;
}

}  // namespace db

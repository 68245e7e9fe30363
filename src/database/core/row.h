// One result row with typed column readers whose failures carry the storage
// layer's texts ("Invalid column type Null at index: 4, name: tags", ...).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/storage_error.h"

struct sqlite3_stmt;

namespace db {

// The check of `text_view` on bytes that `text_bytes` gave for the column
// `index`, also after they were copied away: the same bytes, or the error
// that `text_view` words for them.
StorageResult<std::string_view> checked_text(int index, std::string_view bytes);

class Row {
 public:
  explicit Row(sqlite3_stmt* stmt) : stmt_(stmt) {}

  bool is_null(int index) const;
  StorageResult<std::string> text(int index) const;
  // The same check as `text`, the bytes left where the engine holds them:
  // valid until the statement steps on.
  StorageResult<std::string_view> text_view(int index) const;
  // The bytes of a text column where the engine holds them, the type checked
  // but not the encoding: for a reader that checks the encoding in its own
  // pass over the bytes, and takes `checked_text`'s error for bytes that fail.
  StorageResult<std::string_view> text_bytes(int index) const;
  StorageResult<std::optional<std::string_view>> optional_text_view(int index) const;
  StorageResult<std::optional<std::string>> optional_text(int index) const;
  StorageResult<std::int64_t> int64(int index) const;
  StorageResult<std::optional<std::int64_t>> optional_int64(int index) const;
  // A 32-bit field: a value outside the range fails with "Integer {} out of range".
  StorageResult<std::int32_t> int32(int index) const;
  // Stored as INTEGER; any non-zero value is true.
  StorageResult<bool> flag(int index) const;
  StorageResult<double> real(int index) const;
  StorageResult<std::vector<unsigned char>> blob(int index) const;
  // The same bytes where the engine holds them: valid until the statement steps on.
  StorageResult<std::span<const unsigned char>> blob_view(int index) const;

 private:
  StorageError invalid_type(int index) const;
  sqlite3_stmt* stmt_;
};

}  // namespace db

/*
 * Reads typed values from the row a SQLite statement currently stands on, refusing a value of the
 * wrong storage class instead of letting the engine convert it. Readers build on one another: text
 * goes from its raw bytes through a UTF-8 check to a view and then a copy, and a flag is a 32-bit
 * integer, itself a narrowed 64-bit one. Failures come back as storage errors that name the column
 * index or the offending value. A row only borrows its statement and neither steps nor finalises
 * it, so a row kept past a step reads the newer row.
 */
#include "database/core/row.h"

#include <sqlite3.h>

#include "base/format.h"
#include <limits>
#include <string_view>

#include "text/utf8.h"

namespace db {
namespace {

const char* storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

// None for NULL, else what `read` answers: the one rule of every optional
// column.
template <class T>
StorageResult<std::optional<T>> unless_null(const Row& row, int index, StorageResult<T> (Row::*read)(int) const) {
  // NULL has to be tested first: the plain readers refuse it as "Invalid column type Null", which
  // would turn an absent value into a failure.
  if (row.is_null(index)) return std::optional<T>();
  auto value = (row.*read)(index);
  if (!value) return std::unexpected(value.error());
  return std::optional<T>(std::move(*value));
}

}  // namespace

bool Row::is_null(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

StorageError Row::invalid_type(int index) const {
  const char* name = sqlite3_column_name(stmt_, index);
  return StorageError{0, ov::format("Invalid column type {} at index: {}, name: {}",
                                    storage_class_name(sqlite3_column_type(stmt_, index)), index, name ? name : "")};
}

// One call for the column, the rest read from its value: a text column read
// by the type, pointer and size calls costs three passes through the engine's
// column lookup, and the hot loops read millions. The value is used only
// while the statement is ours alone (the connection is never shared between
// threads at once), which is all the engine asks of it.
StorageResult<std::string_view> Row::text_bytes(int index) const {
  sqlite3_value* value = sqlite3_column_value(stmt_, index);
  if (sqlite3_value_type(value) != SQLITE_TEXT) return std::unexpected(invalid_type(index));
  // The text is fetched before its size, so that the size counts the UTF-8 bytes of that same
  // form. Taking the length from the engine also keeps text that follows an embedded zero byte.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

// The index serves only to word the error; the view returned points at the caller's bytes, which
// must outlive it.
StorageResult<std::string_view> checked_text(int index, std::string_view bytes) {
  if (auto fault = text::find_utf8_fault(bytes)) {
    return storage_failure(
        ov::format("Conversion error from type Text at index: {}, {}", index, text::utf8_fault_text(*fault)));
  }
  return bytes;
}

StorageResult<std::string_view> Row::text_view(int index) const {
  auto bytes = text_bytes(index);
  if (!bytes) return bytes;
  return checked_text(index, *bytes);
}

StorageResult<std::optional<std::string_view>> Row::optional_text_view(int index) const {
  return unless_null(*this, index, &Row::text_view);
}

StorageResult<std::string> Row::text(int index) const {
  auto value = text_view(index);
  if (!value) return std::unexpected(value.error());
  return std::string(*value);
}

StorageResult<std::optional<std::string>> Row::optional_text(int index) const {
  return unless_null(*this, index, &Row::text);
}

StorageResult<std::int64_t> Row::int64(int index) const {
  // Without this check the engine would convert silently: the text "abc" would read as 0 and the
  // real 2.7 as 2.
  if (sqlite3_column_type(stmt_, index) != SQLITE_INTEGER) return std::unexpected(invalid_type(index));
  return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, index));
}

StorageResult<std::optional<std::int64_t>> Row::optional_int64(int index) const {
  return unless_null(*this, index, &Row::int64);
}

StorageResult<std::int32_t> Row::int32(int index) const {
  auto value = int64(index);
  if (!value) return std::unexpected(value.error());
  // Both bounds are themselves accepted: 2147483647 passes, 2147483648 fails instead of wrapping
  // to a negative number.
  if (*value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
    return storage_failure(ov::format("Integer {} out of range", *value));
  }
  return static_cast<std::int32_t>(*value);
}

StorageResult<bool> Row::flag(int index) const {
  // Going through the 32-bit reader means that 4294967296 is an error here, not true.
  auto value = int32(index);
  if (!value) return std::unexpected(value.error());
  return *value != 0;
}

StorageResult<double> Row::real(int index) const {
  const int type = sqlite3_column_type(stmt_, index);
  if (type == SQLITE_FLOAT) return sqlite3_column_double(stmt_, index);
  // Whole numbers may be stored as INTEGER, so they are accepted too; beyond 2^53 they can lose
  // precision, 9007199254740993 becoming 9007199254740992.
  if (type == SQLITE_INTEGER) return static_cast<double>(sqlite3_column_int64(stmt_, index));
  return std::unexpected(invalid_type(index));
}

StorageResult<std::span<const unsigned char>> Row::blob_view(int index) const {
  const int type = sqlite3_column_type(stmt_, index);
  if (type != SQLITE_BLOB) return std::unexpected(invalid_type(index));
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, index));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index));
  // The engine gives a null pointer for a zero-length blob, which becomes an empty span, not an
  // error.
  return std::span<const unsigned char>(bytes, bytes ? size : 0);
}

StorageResult<std::vector<unsigned char>> Row::blob(int index) const {
  auto bytes = blob_view(index);
  if (!bytes) return std::unexpected(bytes.error());
  return std::vector<unsigned char>(bytes->begin(), bytes->end());
}

}  // namespace db

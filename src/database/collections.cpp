// The collection store: collections with their property lists, and their
// items with free JSON values.
#include "base/format.h"
#include "base/try.h"
#include "database/database.h"
#include "database/core/json_columns.h"

namespace db {

// The property list is turned into text before the lock is taken, so only the statement runs under
// it. An absent description is stored as SQL NULL.
StorageResult<void> Database::insert_collection(const Collection& c) {
  const std::string properties = properties_text(c.properties);
  return locked([&](Connection& conn) {
    return conn.run(
        "INSERT INTO collections (id, name, description, properties, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        {c.id, c.name, param(c.description), properties, c.created_at, c.updated_at});
  });
}

// created_at is text, so the sort compares strings. That gives newest first as long as the times
// share one format and offset: "2026-01-03T00:00:00+00:00" sorts above
// "2026-01-02T00:00:00+00:00". Rows with equal times have no fixed order.
StorageResult<std::vector<Collection>> Database::list_collections() {
  return locked([&](Connection& conn) {
    return conn.query(ov::format("SELECT {} FROM collections ORDER BY created_at DESC", COLLECTION_COLUMNS), {},
                      map_collection_row);
  });
}

StorageResult<void> Database::delete_collection(std::string_view id) {
  // One transaction, so that a failed second statement does not leave the
  // collection standing without its items.
  return locked([&](Connection& conn) -> StorageResult<void> {
    OV_TRY(auto transaction, Transaction::begin_immediate(conn));
    // Items go before their collection, so neither statement leaves an item that points to a
    // missing collection. If either one fails, OV_CHECK returns before the commit and the
    // transaction rolls back.
    OV_CHECK(conn.run("DELETE FROM collection_items WHERE collection_id = ?1", {id}));
    OV_CHECK(conn.run("DELETE FROM collections WHERE id = ?1", {id}));
    return transaction.commit();
  });
}

StorageResult<void> Database::insert_collection_item(const CollectionItem& item) {
  // A value that cannot be turned into text ends the call here, before the lock is taken and
  // before anything is written.
  OV_TRY(const std::string values, storable_text(item.values));
  return locked([&](Connection& conn) {
    return conn.run(
        "INSERT INTO collection_items (id, collection_id, item_values, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5)",
        {item.id, item.collection_id, values, item.created_at, item.updated_at});
  });
}

StorageResult<std::vector<CollectionItem>> Database::list_collection_items(std::string_view collection_id) {
  return locked([&](Connection& conn) {
    return conn.query(ov::format("SELECT {} FROM collection_items WHERE collection_id = ?1 ORDER BY created_at DESC",
                                 COLLECTION_ITEM_COLUMNS),
                      {collection_id}, map_collection_item_row);
  });
}

// An id that names no item gives an empty optional; an error means that the read itself failed.
StorageResult<std::optional<CollectionItem>> Database::get_collection_item(std::string_view id) {
  return locked([&](Connection& conn) {
    return conn.query_optional(ov::format("SELECT {} FROM collection_items WHERE id = ?1", COLLECTION_ITEM_COLUMNS),
                               {id}, map_collection_item_row);
  });
}

// Writes only the values and updated_at; the other fields of the item passed in are ignored, apart
// from the id that selects the row. An unknown id changes nothing and is not reported, so a caller
// that has to know must read the item first, as apply_collection_item_update does.
StorageResult<void> Database::update_collection_item(const CollectionItem& item) {
  OV_TRY(const std::string values, storable_text(item.values));
  return locked([&](Connection& conn) {
    return conn.run("UPDATE collection_items SET item_values = ?2, updated_at = ?3 WHERE id = ?1",
                    {item.id, values, item.updated_at});
  });
}

// Succeeds for an unknown id as well, so deleting the same item twice is no error.
StorageResult<void> Database::delete_collection_item(std::string_view id) {
  return locked([&](Connection& conn) { return conn.run("DELETE FROM collection_items WHERE id = ?1", {id}); });
}

}  // namespace db

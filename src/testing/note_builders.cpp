/*
 * Builds plain note and block records for tests and stores them through the database's insert
 * calls. add_note and add_block start from the builders and supply a fresh id, so repeated calls
 * do not collide. A failed insert is reported to GoogleTest, not returned to the caller.
 */
#include "testing/note_builders.h"

#include <gtest/gtest.h>

#include <utility>

#include "text/uuid.h"

namespace testing_support {

db::Document note(std::string id, std::string title, std::string_view at) {
  db::Document d;
  d.id = std::move(id);
  d.title = std::move(title);
  // Both times get the same text, so a built note reads as unchanged since its creation.
  d.created_at = d.updated_at = std::string(at);
  return d;
}

db::Block block(std::string id, std::string document_id, std::string content, std::int32_t position,
                std::optional<std::string> parent_id, std::string block_type, json::Value props) {
  // The record's order differs from the parameters': type comes before content, and as both are
  // strings a swap would still compile.
  return db::Block{std::move(id), std::move(document_id), std::move(block_type), std::move(content),
                   position,      std::move(parent_id),   std::move(props)};
}

std::string add_note(db::Database& database, std::string title, std::vector<std::string> aliases,
                     std::optional<std::string> folder_id) {
  db::Document d = note(text::new_uuid(), std::move(title));
  d.aliases = std::move(aliases);
  d.folder_id = std::move(folder_id);
  auto inserted = database.insert_document(d);
  // EXPECT does not leave the function, so the id is returned even when the insert failed.
  EXPECT_TRUE(inserted.has_value()) << inserted.error().message;
  return d.id;
}

std::string add_block(db::Database& database, std::string_view document_id, std::string content,
                      std::int32_t position) {
  const db::Block b = block(text::new_uuid(), std::string(document_id), std::move(content), position);
  auto inserted = database.insert_block(b);
  EXPECT_TRUE(inserted.has_value()) << inserted.error().message;
  return b.id;
}

void trash(db::Database& database, std::string_view id) {
  auto trashed = database.trash_document(id);
  // ASSERT returns from this function only; the calling test goes on.
  ASSERT_TRUE(trashed.has_value()) << trashed.error().message;
}

std::vector<std::string> contents(const std::vector<db::Block>& blocks) {
  std::vector<std::string> out;
  for (const db::Block& b : blocks) out.push_back(b.content);
  return out;
}

}  // namespace testing_support

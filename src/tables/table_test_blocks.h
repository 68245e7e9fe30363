// Test helpers for the table tests: a note "n1" holding blocks whose props
// are given, and a block's props as stored.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "database/database.h"
#include "json/reader.h"
#include "json/writer.h"

namespace tables::test_support {

inline void add_table_note(db::Database& database) {
  db::Document note;
  note.id = "n1";
  note.title = "Note";
  note.created_at = note.updated_at = "2026-01-01T00:00:00+00:00";
  ASSERT_TRUE(database.insert_document(note));
}

inline void add_note_block(db::Database& database, const std::string& id, const std::string& type,
                           std::string_view props) {
  db::Block block;
  block.id = id;
  block.document_id = "n1";
  block.block_type = type;
  block.content = "unused text";
  block.position = 7;
  block.props = *json::parse(props);
  ASSERT_TRUE(database.insert_block(block));
}

inline std::string stored_props(db::Database& database, const std::string& id) {
  auto block = database.get_block(id);
  EXPECT_TRUE(block && *block);
  return block && *block ? json::to_text((*block)->props) : std::string();
}

}  // namespace tables::test_support

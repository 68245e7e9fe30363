// Test helpers for the table tests: a note "n1" holding blocks whose props
// are given, and a block's props as stored.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "database/database.h"
#include "json/writer.h"
#include "testing/json_text.h"
#include "testing/note_builders.h"

namespace tables::test_support {

inline void add_table_note(db::Database& database) {
  ASSERT_TRUE(database.insert_document(testing_support::note("n1", "Note")));
}

inline void add_note_block(db::Database& database, const std::string& id, const std::string& type,
                           std::string_view props) {
  ASSERT_TRUE(database.insert_block(
      testing_support::block(id, "n1", "unused text", 7, std::nullopt, type, testing_support::parsed(props))));
}

inline std::string stored_props(db::Database& database, const std::string& id) {
  auto block = database.get_block(id);
  EXPECT_TRUE(block && *block);
  return block && *block ? json::to_text((*block)->props) : std::string();
}

}  // namespace tables::test_support

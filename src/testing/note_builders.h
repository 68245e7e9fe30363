// Notes and blocks for the tests: records built in one line, or stored in one
// line under fresh ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace testing_support {

// The time every built note is created and changed at, unless told otherwise.
inline constexpr std::string_view kNoteTime = "2026-01-01T00:00:00+00:00";

// A live note record, created and last changed at `at`.
db::Document note(std::string id, std::string title, std::string_view at = kNoteTime);

// A block record; text with no parent unless told otherwise.
db::Block block(std::string id, std::string document_id, std::string content, std::int32_t position,
                std::optional<std::string> parent_id = std::nullopt, std::string block_type = "text",
                json::Value props = json::Object{});

// Stores a note under a fresh id; its id.
std::string add_note(db::Database& database, std::string title, std::vector<std::string> aliases = {},
                     std::optional<std::string> folder_id = std::nullopt);

// Stores a text block under a fresh id; its id.
std::string add_block(db::Database& database, std::string_view document_id, std::string content,
                      std::int32_t position = 0);

// Moves a note to the trash; a failure fails the test.
void trash(db::Database& database, std::string_view id);

// The ids of records, in their order.
template <class Records>
std::vector<std::string> ids(const Records& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r.id);
  return out;
}

// The texts of blocks, in their order.
std::vector<std::string> contents(const std::vector<db::Block>& blocks);

}  // namespace testing_support

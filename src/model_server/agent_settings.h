// The model-server settings: the base address of its OpenAI-compatible
// interface and the chat model, two rows of `app_settings`.
#pragma once

#include <string>
#include <string_view>

#include "database/database.h"

namespace model_server {

// Used while no address was ever stored: a model server on this machine.
inline constexpr std::string_view kDefaultBaseUrl = "http://localhost:11434/v1";

struct AgentSettings {
  std::string base_url;
  std::string model;
};

void write_json(std::string& out, const AgentSettings& settings);

// The stored values as stored (a stored blank address included); the default
// address only for a missing row, an empty model for a missing row.
db::StorageResult<AgentSettings> read_agent_settings(db::Database& database);

// Trims both values and stores the address, then the model; a failure of the
// first write leaves the second unwritten.
db::StorageResult<void> save_agent_settings(db::Database& database, std::string_view base_url, std::string_view model);

}  // namespace model_server

// The one road to the model server: chat completions and the model list
// through its OpenAI-compatible interface, embeddings through its
// Ollama-style endpoint. Each request is one exchange on a fresh client;
// every failure comes back as one message to show the user unchanged.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "model_server/agent_settings.h"
#include "model_server/wire_records.h"

namespace model_server {

struct RequestLimits {
  std::chrono::milliseconds chat{600'000};        // chat completions and the model list
  std::chrono::milliseconds embeddings{120'000};  // embedding requests
  std::size_t max_reply_bytes = 16 * 1024 * 1024;
};

// The limits of every request. Tests alone shorten the two time limits with
// OSTRAVELLIUM_TEST_MODEL_SERVER_TIME_LIMIT_MS (milliseconds, both at once).
RequestLimits request_limits();

// The base address trimmed, without its trailing "/", then "/" and the path.
std::string join_api_url(std::string_view base_url, std::string_view path);
// The embedding endpoint beside the interface: one trailing "/v1" of the
// base address gives way to "/api/embed".
std::string embed_endpoint_url(std::string_view base_url);

// The reply text of the settings' chat model to the messages, trimmed.
ov::Outcome<std::string> request_chat_completion(const AgentSettings& settings,
                                                 const std::vector<ChatMessage>& messages);

// One vector per input, in input order; no request for no inputs.
ov::Outcome<std::vector<Vector>> request_embeddings(std::string_view base_url, std::string_view model,
                                                    const std::vector<std::string>& inputs);

// The model names the server at `base_url` offers, sorted by their bytes.
ov::Outcome<std::vector<std::string>> request_model_list(std::string_view base_url);

// The model list of the server at `base_url` when given and not blank, else
// at the stored address.
ov::Outcome<std::vector<std::string>> run_list_local_models(db::Database& database,
                                                            const std::optional<std::string>& base_url);

}  // namespace model_server

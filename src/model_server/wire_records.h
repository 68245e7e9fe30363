// The JSON records of the traffic with the model server: the two request
// bodies written, and the replies read (chat completion, model list and the
// embedding reply in either of its two shapes).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/record_reader.h"

namespace model_server {

struct ChatMessage {
  std::string role;  // "system", "user" or "assistant"
  std::string content;
};

// A chat-completion body: the caller's model name and messages, with
// `stream` false and `temperature` 0.7 always.
struct ChatRequest {
  std::string_view model;
  std::span<const ChatMessage> messages;
  bool stream = false;
  float temperature = 0.7f;
};

struct Choice {
  ChatMessage message;
};

struct ChatResponse {
  std::vector<Choice> choices;
};

struct ModelEntry {
  std::string id;
};

struct ModelsResponse {
  std::vector<ModelEntry> data;
};

// An embedding body: one input per text, in order.
struct EmbedRequest {
  std::string_view model;
  std::span<const std::string> input;
};

using Vector = std::vector<float>;

// The first reply shape: one vector per input.
struct OllamaEmbedResponse {
  std::vector<Vector> embeddings;
};

// The second reply shape.
struct OpenAiEmbedding {
  Vector embedding;
};
struct OpenAiEmbedResponse {
  std::vector<OpenAiEmbedding> data;
};

void write_json(std::string& out, const ChatMessage& message);
void write_json(std::string& out, const ChatRequest& request);
void write_json(std::string& out, const EmbedRequest& request);

const json::Record<ChatMessage>& json_record(std::type_identity<ChatMessage>);
const json::Record<Choice>& json_record(std::type_identity<Choice>);
const json::Record<ChatResponse>& json_record(std::type_identity<ChatResponse>);
const json::Record<ModelEntry>& json_record(std::type_identity<ModelEntry>);
const json::Record<ModelsResponse>& json_record(std::type_identity<ModelsResponse>);
const json::Record<OllamaEmbedResponse>& json_record(std::type_identity<OllamaEmbedResponse>);
const json::Record<OpenAiEmbedding>& json_record(std::type_identity<OpenAiEmbedding>);
const json::Record<OpenAiEmbedResponse>& json_record(std::type_identity<OpenAiEmbedResponse>);

// The vectors of an embedding reply: the first shape when it holds any
// vector, else the non-empty vectors of the second shape; nothing when the
// body fits neither, when no vector is left, or when a value is not a finite
// number (a number beyond the float range), which no ranking could use.
std::optional<std::vector<Vector>> decode_embedding_response(std::string_view body);

}  // namespace model_server

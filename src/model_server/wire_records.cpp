/*
 * Turns the chat and embedding requests into JSON text, and tells the JSON reader which keys fill
 * which members of the reply records. The reader finds a record's description through the
 * json_record overload for its type, so nested records such as a Choice inside a ChatResponse are
 * described one by one. Embedding replies go a step further: vectors_of tries two body shapes in
 * turn, and decode_embedding_response then refuses a result holding a number that is not finite.
 */
#include "model_server/wire_records.h"

#include <algorithm>
#include <cmath>

#include "json/list_writer.h"
#include "json/writer.h"

namespace model_server {

void write_json(std::string& out, const ChatMessage& message) {
  json::ObjectWriter(out).field("role", message.role).field("content", message.content).end();
}

// The request only views its model name and messages, so the caller's strings must stay alive
// until this returns.
void write_json(std::string& out, const ChatRequest& request) {
  json::ObjectWriter writer(out);
  writer.field("model", request.model);
  json::write_list(writer.key("messages"), request.messages,
                   [](std::string& o, const ChatMessage& message) { write_json(o, message); });
  writer.field("stream", request.stream).field_f32("temperature", request.temperature).end();
}

void write_json(std::string& out, const EmbedRequest& request) {
  json::ObjectWriter writer(out);
  writer.field("model", request.model);
  json::write_list(writer.key("input"), request.input,
                   [](std::string& o, const std::string& text) { json::write_string(o, text); });
  writer.end();
}

// The type_identity argument carries no data; it is there so that overload resolution can pick the
// record by type. The static is built once, on the first call, and the reference stays good for
// later calls.
const json::Record<ChatMessage>& json_record(std::type_identity<ChatMessage>) {
  static const json::Record<ChatMessage> record{
      "ChatMessage", {json::required("role", &ChatMessage::role), json::required("content", &ChatMessage::content)}};
  return record;
}

const json::Record<Choice>& json_record(std::type_identity<Choice>) {
  static const json::Record<Choice> record{"Choice", {json::required("message", &Choice::message)}};
  return record;
}

const json::Record<ChatResponse>& json_record(std::type_identity<ChatResponse>) {
  static const json::Record<ChatResponse> record{"ChatResponse", {json::required("choices", &ChatResponse::choices)}};
  return record;
}

const json::Record<ModelEntry>& json_record(std::type_identity<ModelEntry>) {
  static const json::Record<ModelEntry> record{"ModelEntry", {json::required("id", &ModelEntry::id)}};
  return record;
}

const json::Record<ModelsResponse>& json_record(std::type_identity<ModelsResponse>) {
  static const json::Record<ModelsResponse> record{"ModelsResponse", {json::defaulted("data", &ModelsResponse::data)}};
  return record;
}

const json::Record<OllamaEmbedResponse>& json_record(std::type_identity<OllamaEmbedResponse>) {
  static const json::Record<OllamaEmbedResponse> record{
      "OllamaEmbedResponse", {json::defaulted("embeddings", &OllamaEmbedResponse::embeddings)}};
  return record;
}

const json::Record<OpenAiEmbedding>& json_record(std::type_identity<OpenAiEmbedding>) {
  static const json::Record<OpenAiEmbedding> record{"OpenAiEmbedding",
                                                    {json::defaulted("embedding", &OpenAiEmbedding::embedding)}};
  return record;
}

const json::Record<OpenAiEmbedResponse>& json_record(std::type_identity<OpenAiEmbedResponse>) {
  static const json::Record<OpenAiEmbedResponse> record{"OpenAiEmbedResponse",
                                                        {json::defaulted("data", &OpenAiEmbedResponse::data)}};
  return record;
}

namespace {

// An empty list, or an empty vector within it, passes, since there is no value to object to.
bool all_finite(const std::vector<Vector>& vectors) {
  return std::ranges::all_of(
      vectors, [](const Vector& v) { return std::ranges::all_of(v, [](float x) { return std::isfinite(x); }); });
}

std::optional<std::vector<Vector>> vectors_of(std::string_view body) {
  // A body that does not read as the first shape and one that reads but holds no vectors both fall
  // through to the second shape.
  if (auto first = json::from_text<OllamaEmbedResponse>(body); first && !first->embeddings.empty()) {
    return std::move(first->embeddings);
  }
  auto second = json::from_text<OpenAiEmbedResponse>(body);
  if (!second) return std::nullopt;
  std::vector<Vector> vectors;
  for (OpenAiEmbedding& entry : second->data) {
    // Empty entries are dropped, so [1,2], [], [3,4] gives two vectors and the third entry's
    // vector comes second.
    if (!entry.embedding.empty()) vectors.push_back(std::move(entry.embedding));
  }
  if (vectors.empty()) return std::nullopt;
  return vectors;
}

}  // namespace

std::optional<std::vector<Vector>> decode_embedding_response(std::string_view body) {
  auto vectors = vectors_of(body);
  // One infinite or NaN value refuses the whole reply, not just its own vector.
  if (!vectors || !all_finite(*vectors)) return std::nullopt;
  return vectors;
}

}  // namespace model_server

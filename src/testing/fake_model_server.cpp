/*
 * Routes each request by its method and exact target to one of three replaceable handlers, and
 * answers 404 to the rest. The HTTP server calls `answer` on its connection threads while a test
 * may be swapping handlers, so the handlers are guarded by a mutex. The static functions are the
 * two halves of a handler: some read the request body into plain values, the others build reply
 * bodies. The embedding handler joins them, from inputs through an embedder to a reply.
 */
#include "testing/fake_model_server.h"

#include "json/reader.h"
#include "json/writer.h"

namespace testing_support {
namespace {

// Appends a JSON array to `out`, with each vector as a bare array, or inside an object with the
// key "embedding" when `wrapped` is set. No vectors give "[]".
void write_vectors(std::string& out, const std::vector<FakeModelServer::Vector>& vectors, bool wrapped) {
  out.push_back('[');
  for (std::size_t v = 0; v < vectors.size(); ++v) {
    if (v > 0) out.push_back(',');
    if (wrapped) out += "{\"embedding\":";
    out.push_back('[');
    for (std::size_t i = 0; i < vectors[v].size(); ++i) {
      if (i > 0) out.push_back(',');
      json::write_f32(out, vectors[v][i]);
    }
    out.push_back(']');
    if (wrapped) out.push_back('}');
  }
  out.push_back(']');
}

// A vector of three values that depends on the input's bytes.
FakeModelServer::Vector default_vector(const std::string& input) {
  // For "AB" (bytes 65 and 66) b is 2 + 3 = 5 and c is 0 + 1 = 1, giving {1, 5, 1}. The sums
  // ignore order, so "BA" gives the same vector. The fixed 1 keeps the vector of an empty input
  // from being all zeros.
  float a = 1, b = 0, c = 0;
  for (const unsigned char byte : input) {
    b += static_cast<float>(byte % 7);
    c += static_cast<float>(byte % 5);
  }
  return {a, b, c};
}

}  // namespace

// The server is the last member, so the other handlers and the mutex exist before its threads
// start, and it is destroyed first, joining those threads while the handlers still live. The
// embedding handler is set only in the body; until then that endpoint answers 404.
FakeModelServer::FakeModelServer()
    : chat_([](const ReceivedRequest&) { return CannedReply{.body = chat_reply("An answer.")}; }),
      models_([](const ReceivedRequest&) { return CannedReply{.body = R"({"data":[]})"}; }),
      server_([this](const ReceivedRequest& request) { return answer(request); }) {
  embed_with(default_vector);
}

std::string FakeModelServer::base_url() const { return server_.base_url() + "/v1"; }

void FakeModelServer::on_chat(Handler handler) {
  std::lock_guard lock(mutex_);
  chat_ = std::move(handler);
}

void FakeModelServer::on_models(Handler handler) {
  std::lock_guard lock(mutex_);
  models_ = std::move(handler);
}

void FakeModelServer::on_embed(Handler handler) {
  std::lock_guard lock(mutex_);
  embed_ = std::move(handler);
}

void FakeModelServer::embed_with(Embedder embedder) {
  // The embedder moves into the handler and lives as long as it does. It runs once per input, in
  // order, so the reply's vectors line up with the inputs.
  on_embed([embedder = std::move(embedder)](const ReceivedRequest& request) {
    std::vector<Vector> vectors;
    for (const std::string& input : inputs_of(request)) vectors.push_back(embedder(input));
    return CannedReply{.body = ollama_reply(vectors)};
  });
}

CannedReply FakeModelServer::answer(const ReceivedRequest& request) {
  // Copied under the lock and called outside it, so a slow handler does not hold up other
  // requests, and a handler may itself replace one.
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (request.method == "POST" && request.target == "/v1/chat/completions") {
      handler = chat_;
    } else if (request.method == "GET" && request.target == "/v1/models") {
      handler = models_;
    } else if (request.method == "POST" && request.target == "/api/embed") {
      handler = embed_;
    }
  }
  // Reached for an unknown path, a wrong method or a target with a query string, and also when the
  // endpoint's handler is an empty function.
  if (!handler) return CannedReply{.status = 404, .body = "404 page not found"};
  return handler(request);
}

std::vector<ReceivedRequest> FakeModelServer::requests_to(const std::string& path) const {
  std::vector<ReceivedRequest> found;
  for (ReceivedRequest& request : server_.requests()) {
    if (request.target == path) found.push_back(std::move(request));
  }
  return found;
}

std::vector<std::string> FakeModelServer::inputs_of(const ReceivedRequest& request) {
  std::vector<std::string> inputs;
  const auto body = json::parse(request.body);
  // Points into `body`, which must stay alive while the items are read. A body that does not
  // parse, or an input that is not an array, gives an empty list.
  const json::Value* input = body ? body->find("input") : nullptr;
  if (input && input->is_array()) {
    for (const json::Value& item : input->as_array()) {
      if (item.is_string()) inputs.push_back(item.as_string());
    }
  }
  return inputs;
}

std::vector<FakeModelServer::SentMessage> FakeModelServer::messages_of(const ReceivedRequest& request) {
  std::vector<SentMessage> messages;
  const auto body = json::parse(request.body);
  const json::Value* list = body ? body->find("messages") : nullptr;
  if (!list || !list->is_array()) return messages;
  for (const json::Value& item : list->as_array()) {
    const json::Value* role = item.find("role");
    const json::Value* content = item.find("content");
    // A missing or non-string field becomes an empty text instead of dropping the message, so
    // positions still match the request.
    messages.push_back({role && role->is_string() ? role->as_string() : "",
                        content && content->is_string() ? content->as_string() : ""});
  }
  return messages;
}

std::string FakeModelServer::ollama_reply(const std::vector<Vector>& vectors) {
  std::string out = "{\"embeddings\":";
  write_vectors(out, vectors, false);
  return out + "}";
}

std::string FakeModelServer::openai_reply(const std::vector<Vector>& vectors) {
  std::string out = "{\"object\":\"list\",\"data\":";
  write_vectors(out, vectors, true);
  return out + "}";
}

std::string FakeModelServer::chat_reply(const std::string& content) {
  // The raw text stops just after "content": and `write_string` supplies the JSON string there, so
  // quotes or newlines in `content` cannot break the reply.
  std::string out =
      R"({"id":"c1","object":"chat.completion","choices":[{"index":0,"message":{"role":"assistant","content":)";
  json::write_string(out, content);
  return out + R"(},"finish_reason":"stop"}],"usage":{"total_tokens":3}})";
}

}  // namespace testing_support

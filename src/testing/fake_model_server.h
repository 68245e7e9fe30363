// Test helper: a model server on 127.0.0.1 that speaks the three endpoints
// the system uses (chat completions and the model list under /v1, the
// embedding endpoint /api/embed), built on LoopbackHttpServer, so every
// request is recorded whole and any answer can be late, cut short, an error
// or never sent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testing/loopback_http_server.h"

namespace testing_support {

class FakeModelServer {
 public:
  using Vector = std::vector<float>;
  using Embedder = std::function<Vector(const std::string& input)>;
  using Handler = LoopbackHttpServer::Handler;

  // Answers chats with "An answer.", the model list with no models, and
  // embeddings in the first reply shape with the default embedder's vectors.
  FakeModelServer();

  // "http://127.0.0.1:<port>/v1", the base address the settings hold.
  std::string base_url() const;
  int port() const { return server_.port(); }

  // Replaces the answer of one endpoint.
  void on_chat(Handler handler);
  void on_models(Handler handler);
  void on_embed(Handler handler);
  // Embeds each input with `embedder`, in the first reply shape.
  void embed_with(Embedder embedder);

  // The requests to one path ("/v1/chat/completions", "/v1/models", "/api/embed"), in order.
  std::vector<ReceivedRequest> requests_to(const std::string& path) const;
  std::vector<ReceivedRequest> requests() const { return server_.requests(); }

  // The inputs of an embedding request body, in order.
  static std::vector<std::string> inputs_of(const ReceivedRequest& request);
  // The messages of a chat request body, in order.
  struct SentMessage {
    std::string role;
    std::string content;
    bool operator==(const SentMessage&) const = default;
  };
  static std::vector<SentMessage> messages_of(const ReceivedRequest& request);
  // {"embeddings":[[...],...]} for the vectors.
  static std::string ollama_reply(const std::vector<Vector>& vectors);
  // {"data":[{"embedding":[...]},...]} for the vectors.
  static std::string openai_reply(const std::vector<Vector>& vectors);
  // A chat reply whose one choice says `content`.
  static std::string chat_reply(const std::string& content);

 private:
  CannedReply answer(const ReceivedRequest& request);

  mutable std::mutex mutex_;
  Handler chat_;
  Handler models_;
  Handler embed_;
  LoopbackHttpServer server_;
};

}  // namespace testing_support

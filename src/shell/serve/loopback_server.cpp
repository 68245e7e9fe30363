#include "shell/serve/loopback_server.h"

#include "base/outcome.h"
#include "main/command_call.h"
#include "main/dispatcher.h"
#include "main/network_waits.h"
#include "shell/run_key/run_key.h"
#include "shell/serve/free_memory.h"
#include "shell/serve/request_checks.h"
#include "text/utf8.h"

namespace shell {
namespace {

constexpr std::string_view kIpcPrefix = "/ipc/";

// The request path as it arrived: percent escapes kept, query cut off.
std::string_view raw_path(const RequestHead& head) {
  std::string_view target = head.target;
  if (auto q = target.find('?'); q != std::string_view::npos) target = target.substr(0, q);
  return target;
}

HttpAnswer status_only(int status) { return HttpAnswer{status, "", ""}; }

}  // namespace

LoopbackServer::LoopbackServer(std::shared_ptr<app::AppState> state, MainLoop& loop,
                               std::span<const EmbeddedFile> files, ServeLimits limits)
    : state_(std::move(state)),
      loop_(loop),
      files_(files),
      key_(new_run_key()),
      server_(HttpServer::Handlers{
                  [this](const RequestHead& head) { return screen(head); },
                  [this](HttpRequest request, AnswerSink answer) { serve(std::move(request), std::move(answer)); }},
              limits) {
  // Each call holds its connection until it is answered: calls waiting on
  // other servers get a bounded number of places.
  state_->network_wait_places = std::make_shared<app::NetworkWaitPlaces>(limits.max_calls_waiting_on_network);
}

std::optional<int> LoopbackServer::bind(int port) {
  const auto bound = server_.bind(port);
  if (bound) port_ = *bound;
  return bound;
}

void LoopbackServer::listen() { server_.run(); }

void LoopbackServer::stop() { server_.stop(); }

// Before the body is read: refusals cost nothing and run nothing. Only a
// call that passed the checks makes its connection keyed.
Screening LoopbackServer::screen(const RequestHead& head) const {
  if (head.method == "POST") {
    if (!raw_path(head).starts_with(kIpcPrefix)) return {status_only(404)};
    const auto headers = call_headers(head);
    if (!headers || !call_allowed(*headers, key_, port_)) return {HttpAnswer{403, "text/plain", "Forbidden"}};
    return {std::nullopt, true};
  }
  if (head.method == "GET" || head.method == "HEAD") return {};
  return {status_only(405)};
}

void LoopbackServer::serve(HttpRequest request, AnswerSink answer) {
  if (request.head.method == "POST") return call(std::move(request), std::move(answer));
  auto file = files_.find(raw_path(request.head));
  if (!file) return answer(status_only(404));
  answer(HttpAnswer{200, std::move(file->content_type), std::move(file->bytes)});
}

// Runs on the main loop, in arrival order; the HTTP side only waits for the
// answer. The arguments are read there too, so a large body never holds up
// the connections.
void LoopbackServer::call(HttpRequest request, AnswerSink answer) {
  // The name as the page sent it, made valid UTF-8 so every answer is.
  std::string name = text::to_valid_utf8(percent_decode(raw_path(request.head).substr(kIpcPrefix.size())));
  const bool bytes = request.head.first("Content-Type").value_or("").starts_with("application/octet-stream");
  loop_.post([state = state_, name = std::move(name), bytes,
              body = std::make_shared<RequestBody>(std::move(request.body)), answer = std::move(answer)]() mutable {
    app::Responder responder([answer](app::Answer a) {
      answer(HttpAnswer{200, "application/json", std::move(a).envelope()});
    });
    const std::size_t size = body->size();
    ov::Outcome<app::Payload> payload;
    if (bytes) {
      payload = app::Payload(app::BytesPayload{std::string(body->view())});
    } else if (body->empty()) {
      payload = app::Payload(json::Value());
    } else {
      payload = app::json_arguments(body->view());
    }
    // Let go before the call runs: the arguments hold what it needs.
    body.reset();
    if (!payload) {
      responder.send(app::error_answer(payload.error()));
    } else {
      app::handle_invoke(state, app::CommandCall{std::move(name), std::move(*payload), std::move(responder)});
    }
    release_free_memory_after(size);
  });
}

}  // namespace shell

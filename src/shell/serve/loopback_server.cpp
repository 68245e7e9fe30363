#include "shell/serve/loopback_server.h"

#include <httplib.h>

#include <future>

#include "json/reader.h"
#include "main/command_call.h"
#include "main/dispatcher.h"
#include "shell/serve/request_checks.h"

namespace shell {
namespace {

constexpr std::string_view kIpcPrefix = "/ipc/";

// The request path as it arrived: percent escapes kept, query cut off.
std::string_view raw_path(const httplib::Request& req) {
  std::string_view target = req.target;
  if (auto q = target.find('?'); q != std::string_view::npos) target = target.substr(0, q);
  return target;
}

std::optional<std::string_view> header(const httplib::Request& req, const char* name) {
  auto it = req.headers.find(name);
  if (it == req.headers.end()) return std::nullopt;
  return std::string_view(it->second);
}

void forbid(httplib::Response& res) {
  res.status = 403;
  res.set_content("Forbidden", "text/plain");
}

}  // namespace

LoopbackServer::LoopbackServer(std::shared_ptr<app::AppState> state, MainLoop& loop,
                               std::span<const EmbeddedFile> files)
    : state_(std::move(state)), loop_(loop), files_(files), key_(new_run_key()),
      server_(std::make_unique<httplib::Server>()) {
  // Calls wait for their answers, tasks for a while: allow many at once.
  server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
  install_handlers();
}

LoopbackServer::~LoopbackServer() = default;

std::optional<int> LoopbackServer::bind(int port) {
  if (port == 0) {
    const int bound = server_->bind_to_any_port("127.0.0.1");
    if (bound <= 0) return std::nullopt;
    port_ = bound;
  } else {
    if (!server_->bind_to_port("127.0.0.1", port)) return std::nullopt;
    port_ = port;
  }
  return port_;
}

void LoopbackServer::listen() { server_->listen_after_bind(); }

void LoopbackServer::stop() { server_->stop(); }

void LoopbackServer::install_handlers() {
  // Runs before the body is read: refusals cost nothing and run nothing.
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    using R = httplib::Server::HandlerResponse;
    const std::string_view path = raw_path(req);
    if (req.method == "POST") {
      if (!path.starts_with(kIpcPrefix)) {
        res.status = 404;
        return R::Handled;
      }
      const CallHeaders headers{header(req, "X-Ostravellium-Key"), header(req, "Host"), header(req, "Origin")};
      if (!call_allowed(headers, key_, port_)) {
        forbid(res);
        return R::Handled;
      }
      return R::Unhandled;  // on to the /ipc/ route, which reads the body
    }
    if (req.method == "GET" || req.method == "HEAD") {
      auto file = serve_embedded(files_, path);
      if (!file) {
        res.status = 404;
        return R::Handled;
      }
      res.status = 200;
      res.set_content(std::move(file->bytes), file->content_type.c_str());
      return R::Handled;
    }
    res.status = 405;
    return R::Handled;
  });

  server_->Post("/ipc/.*", [this](const httplib::Request& req, httplib::Response& res) {
    std::string name = percent_decode(raw_path(req).substr(kIpcPrefix.size()));
    app::Payload payload;
    const std::string type = req.get_header_value("Content-Type");
    if (std::string_view(type).starts_with("application/octet-stream")) {
      payload = app::BytesPayload{req.body};
    } else if (req.body.empty()) {
      payload = json::Value();
    } else {
      auto parsed = json::parse(req.body);
      if (!parsed) {
        res.status = 400;
        res.set_content("The arguments are not JSON: " + parsed.error().text(), "text/plain");
        return;
      }
      payload = std::move(*parsed);
    }

    auto promise = std::make_shared<std::promise<app::Answer>>();
    auto answered = promise->get_future();
    app::CommandCall call{std::move(name), std::move(payload),
                          app::Responder([promise](app::Answer a) { promise->set_value(std::move(a)); })};
    loop_.post([state = state_, call = std::move(call)]() mutable { app::handle_invoke(state, std::move(call)); });
    const app::Answer answer = answered.get();
    res.status = 200;
    res.set_content(answer.envelope(), "application/json");
  });
}

}  // namespace shell

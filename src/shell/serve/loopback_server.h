// The headless shell's HTTP side: POST /ipc/<command> runs a command (after
// the key, Host and Origin checks) through the main loop; every other GET is
// a file of the embedded table. It binds 127.0.0.1 only.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "main/app_state.h"
#include "shell/embedded/embedded_files.h"
#include "shell/serve/file_cache.h"
#include "shell/serve/http_limits.h"
#include "shell/serve/http_server.h"
#include "shell/serve/main_loop.h"

namespace shell {

class LoopbackServer {
 public:
  LoopbackServer(std::shared_ptr<app::AppState> state, MainLoop& loop, std::span<const EmbeddedFile> files,
                 ServeLimits limits = {});

  // Binds 127.0.0.1:`port` (0 picks a free port); the bound port, or none.
  std::optional<int> bind(int port);
  // Serves until `stop`; call after `bind`.
  void listen();
  void stop();

  const std::string& key() const { return key_; }
  int port() const { return port_; }

 private:
  Screening screen(const RequestHead& head) const;
  void serve(HttpRequest request, AnswerSink answer);
  void call(HttpRequest request, AnswerSink answer);

  std::shared_ptr<app::AppState> state_;
  MainLoop& loop_;
  FileCache files_;  // files are answered on the I/O thread, which alone touches it
  std::string key_;
  int port_ = 0;
  HttpServer server_;
};

}  // namespace shell

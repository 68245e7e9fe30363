// ostravellium-serve [--port N]: the program over loopback HTTP, for browser
// tests and machines without a desktop. Runs the setup step, prints one line
// "http://127.0.0.1:<port>/#key=<key>" and serves until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "main/program_end.h"
#include "main/setup.h"
#include "shell/embedded/embedded_files.h"
#include "shell/launcher/launcher.h"
#include "shell/serve/http_limits.h"
#include "shell/serve/loopback_server.h"
#include "shell/serve/main_loop.h"

namespace {

int parse_port(int argc, char** argv) {
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string_view value;
    if (arg == "--port" && i + 1 < argc) {
      value = argv[++i];
    } else if (arg.starts_with("--port=")) {
      value = arg.substr(7);
    } else {
      std::fprintf(stderr, "usage: ostravellium-serve [--port N]\n");
      std::exit(2);
    }
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
    if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
      std::fprintf(stderr, "ostravellium-serve: not a port: %.*s\n", static_cast<int>(value.size()), value.data());
      std::exit(2);
    }
  }
  return port;
}

// The limits, with the request deadline a test may have shortened.
shell::ServeLimits serve_limits() {
  shell::ServeLimits limits;
  const char* deadline = std::getenv(shell::kTestRequestDeadlineVariable);
  const std::string_view text = deadline ? deadline : "";
  int ms = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (!text.empty() && error == std::errc() && end == text.data() + text.size() && ms > 0) {
    limits.request_deadline = std::chrono::milliseconds(ms);
  }
  return limits;
}

}  // namespace

int main(int argc, char** argv) {
  const int requested_port = parse_port(argc, argv);

  // Every thread made from here on inherits the blocked signals; one thread
  // waits for them and ends the main loop.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto state = app::setup_app();
  if (!state) app::stop_program(state.error());
  (*state)->open_external = shell::open_external;

  shell::MainLoop loop;
  shell::LoopbackServer server(*state, loop, shell::embedded_files(), serve_limits());
  const auto port = server.bind(requested_port);
  if (!port) {
    app::stop_program("Failed to start the loopback server: cannot listen on 127.0.0.1:" +
                      std::to_string(requested_port));
  }

  std::thread([&server] { server.listen(); }).detach();
  std::thread([&stop_signals, &loop] {
    int received = 0;
    sigwait(&stop_signals, &received);
    loop.quit();
  }).detach();

  std::printf("http://127.0.0.1:%d/#key=%s\n", *port, server.key().c_str());
  std::fflush(stdout);

  loop.run();
  app::end_program(*state, 0);
}
